// The servant of one RTC::PortService and the connection protocol every port
// shares: connector ids, the notify_connect chain along the profile's port
// list, the notify_disconnect chain, and the stored connector profiles.
// Kinds of port add what they publish into and read from a connector profile.
#ifndef RTM_PORTBASE_H
#define RTM_PORTBASE_H

#include <coil/Properties.h>
#include <rtm/RTC.h>
#include <rtm/SystemLogger.h>
#include <rtm/idl/RTCSkel.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace RTC {
namespace ports {
class TaskQueue;
}

class PortBase : public virtual POA_RTC::PortService {
 public:
  explicit PortBase(const char* name = "");
  // Deactivates the servant if it is still active. A derived port calls
  // shutdownPort() in its own destructor, while its parts still exist.
  virtual ~PortBase();

  // PortProfile.name: "<instance>.<port>" once an owner is set.
  const char* getName() const;
  // Stores owner in PortProfile.owner and prefixes the name with
  // "<instanceName>." unless the given name already holds a '.'.
  void setOwner(RTObject_ptr owner, const char* instanceName);
  // Borrowed; activates the servant on the layer's POA on the first call.
  PortService_ptr getPortRef();
  // A new copy, as get_port_profile gives it.
  PortProfile* getPortProfile();
  // The owning component entered / left ACTIVE.
  virtual void activateInterfaces();
  virtual void deactivateInterfaces();
  // Waits for pending connector drops, disconnect_all(), then deactivates
  // this port's CORBA objects. Idempotent.
  void shutdownPort();
  // After shutdownPort(): true once no call is running on this port's
  // servants any more, so that their owner may be destroyed.
  virtual bool isIdle();

  // RTC::PortService
  PortProfile* get_port_profile() override;
  ConnectorProfileList* get_connector_profiles() override;
  ConnectorProfile* get_connector_profile(const char* connector_id) override;
  ReturnCode_t connect(ConnectorProfile& connector_profile) override;
  ReturnCode_t disconnect(const char* connector_id) override;
  ReturnCode_t disconnect_all() override;
  ReturnCode_t notify_connect(ConnectorProfile& connector_profile) override;
  ReturnCode_t notify_disconnect(const char* connector_id) override;

 protected:
  // Called by connect() on the port it was invoked on, before the chain
  // starts: a chance to add defaults to the profile.
  virtual void prepareConnect(ConnectorProfile& profile);
  // Append this port's part to profile.properties (before the next port).
  virtual ReturnCode_t publishInterfaces(ConnectorProfile& profile) = 0;
  // Read the other ports' parts (after the later ports have published).
  virtual ReturnCode_t subscribeInterfaces(const ConnectorProfile& profile) = 0;
  // Release what publish and subscribe made for this connector id; called
  // once per stored profile, also after a failed connect.
  virtual void unsubscribeInterfaces(const ConnectorProfile& profile) = 0;

  // disconnect(id) on a worker thread: for a connector found lost on a
  // thread that must not wait for the notify_disconnect chain. Ignored once
  // the port shuts down.
  void disconnectLater(const std::string& id);

  // Keeps prop as the port's options (the init() of each kind of port) and
  // advertises them in PortProfile.properties, except the keys the port
  // sets itself (port.port_type, dataport.*).
  void adoptOptions(const coil::Properties& prop);
  // The options given to init(); empty before.
  const coil::Properties& options() const { return m_options; }

  // PortProfile.properties: sets key to a string value, replacing it.
  void setProperty(const char* key, const char* value);
  // Adds one interface to PortProfile.interfaces.
  void addInterface(const PortInterfaceProfile& iface);
  // The instance name given to setOwner ("" before), and the port name
  // given at construction.
  std::string instanceName() const;
  std::string shortName() const;

  Logger rtclog;

 private:
  bool holdsConnector(const char* connector_id) const;
  // notify_connect after its checks: publish, the rest of the chain,
  // subscribe, store.
  ReturnCode_t joinConnector(ConnectorProfile& profile);
  ReturnCode_t connectNext(ConnectorProfile& profile);
  ReturnCode_t disconnectNext(const ConnectorProfile& profile);
  void storeConnector(const ConnectorProfile& profile);
  void cleanUpFailedConnect(const ConnectorProfile& profile);
  void deactivatePortServant();
  // Disconnects the connectors with a peer port that is gone, as OpenRTM-aist
  // ports do before they report their connectors. The peers are asked on the
  // worker thread; the caller waits a short while for that check to end, so
  // that a peer which refuses at once is left out of its answer, but never
  // for a peer that does not answer.
  void dropConnectorsOfGonePeers();
  void checkPeers(const ConnectorProfileList& connectors, const PortService_var& self);

  mutable std::mutex m_mutex;  // guards everything below; never held across a remote call
  PortProfile m_profile;
  std::string m_shortName;
  std::string m_instanceName;
  PortService_var m_objref;
  PortableServer::ObjectId_var m_servantId;
  CORBA::ULong m_idleRefCount = 1;  // this servant's count before activation
  bool m_shutDown = false;
  std::unique_ptr<ports::TaskQueue> m_reaper;  // connector drops and peer checks
  bool m_checkingPeers = false;
  unsigned long m_peerChecksDone = 0;
  std::condition_variable m_peersChecked;
  coil::Properties m_options;  // set once by init(), before any connection
};

}  // namespace RTC

#endif  // RTM_PORTBASE_H
