// RTC::CorbaPort: a service port that offers servants (providers) and
// receives references to other ports' servants (consumers) through the
// connector profile.
#ifndef RTM_CORBAPORT_H
#define RTM_CORBAPORT_H

#include <coil/Properties.h>
#include <rtm/CorbaConsumer.h>
#include <rtm/PortBase.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace RTC {

class CorbaPort : public PortBase {
 public:
  explicit CorbaPort(const char* name);
  // shutdownPort(): connections released, providers deactivated.
  ~CorbaPort() override;

  // The port's options (port.corbaport.<name>.* over port.corba.*), also
  // advertised; connection.strictness is read from here when the connector
  // does not say.
  void init(coil::Properties& prop);

  // Offers provider (owned by the caller, who must keep it alive while the
  // port exists) as interface instance_name of type type_name. Its IOR is
  // fixed now; it is reachable only while the owner is ACTIVE. False when
  // the port already provides instance_name or the POA refuses the servant.
  bool registerProvider(const char* instance_name, const char* type_name,
                        PortableServer::RefCountServantBase& provider);
  // Requires instance_name of type type_name; on connect the consumer gets
  // the matching provider's reference, on disconnect it is released. False
  // when the port already requires instance_name.
  bool registerConsumer(const char* instance_name, const char* type_name,
                        CorbaConsumerBase& consumer);

  void activateInterfaces() override;
  void deactivateInterfaces() override;
  // Also waits for the calls on the providers.
  bool isIdle() override;

 protected:
  ReturnCode_t publishInterfaces(ConnectorProfile& profile) override;
  ReturnCode_t subscribeInterfaces(const ConnectorProfile& profile) override;
  void unsubscribeInterfaces(const ConnectorProfile& profile) override;

 private:
  struct Provider {
    std::string instanceName;
    std::string typeName;
    std::string ior;
    PortableServer::ServantBase* servant;
    PortableServer::ObjectId_var id;
    CORBA::ULong idleRefCount;  // the servant's count before the port activated it
    bool active;
  };
  struct Consumer {
    std::string instanceName;
    std::string typeName;
    CorbaConsumerBase* consumer;
    unsigned long revision;  // counts changes of the reference it should hold
  };
  // A provider one connector handed to one consumer. A consumer holds the
  // reference of its newest binding, so that a disconnect takes away only
  // what that connector brought.
  struct Binding {
    std::string connectorId;
    std::size_t consumer;  // index into m_consumers
    CORBA::Object_var object;
  };

  // Brings m_consumers[index] to the reference of its newest binding (nil
  // without one). Called with no lock held: setting may narrow remotely.
  // Repeats until no other thread changed the bindings meanwhile.
  void installNewest(std::size_t index);

  std::mutex m_interfacesMutex;  // the members below
  std::vector<Provider> m_providers;
  std::vector<Consumer> m_consumers;
  std::vector<Binding> m_bindings;  // in connect order
};

}  // namespace RTC

#endif  // RTM_CORBAPORT_H
