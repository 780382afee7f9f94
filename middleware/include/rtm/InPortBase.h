// The type-independent part of an InPort: connectors that each get their own
// buffer, and an InPortCdr object (push) or the peer's OutPortCdr (pull); the
// advertised profile; the connection checks.
#ifndef RTM_INPORTBASE_H
#define RTM_INPORTBASE_H

#include <coil/Properties.h>
#include <rtm/PortBase.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ports/DataTypeName.h"

namespace RTC {
namespace ports {
class InPortReceiver;
}

class InPortBase : public PortBase {
 public:
  InPortBase(const char* name, const ports::DataTypeName& dataType);
  // shutdownPort()
  ~InPortBase() override;

  // The port's options (port.inport.<name>.* over port.inport.dataport.*):
  // the base of every connector's buffer settings, also advertised.
  void init(coil::Properties& prop);

  // Whether the first connector's buffer holds an unread sample; false
  // without connector.
  virtual bool isNew();
  // True without connector or when the first connector's buffer holds no
  // unread sample.
  virtual bool isEmpty();
  // The oldest unread sample of the first connector into the bound variable.
  virtual bool read() = 0;

 protected:
  // A fresh typed buffer for one connector, shaped by conf.
  virtual std::shared_ptr<ports::InPortReceiver> createReceiver(const coil::Properties& conf) = 0;
  // The first connector's buffer (null without connector). For a pull
  // connector whose buffer holds nothing unread, one sample is fetched from
  // the peer first.
  std::shared_ptr<ports::InPortReceiver> firstReceiver();

  void prepareConnect(ConnectorProfile& profile) override;
  ReturnCode_t publishInterfaces(ConnectorProfile& profile) override;
  ReturnCode_t subscribeInterfaces(const ConnectorProfile& profile) override;
  void unsubscribeInterfaces(const ConnectorProfile& profile) override;

 private:
  struct Connector;
  std::shared_ptr<Connector> findConnector(const std::string& id) const;
  std::size_t connectorCount() const;
  void release(Connector& connector);

  const ports::DataTypeName m_dataType;
  mutable std::mutex m_connectorsMutex;
  std::vector<std::shared_ptr<Connector>> m_connectors;  // in connection order
};

}  // namespace RTC

#endif  // RTM_INPORTBASE_H
