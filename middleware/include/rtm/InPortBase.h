// The type-independent part of an InPort: one receive buffer that all
// connectors feed, connectors that each have their byte order and an
// InPortCdr object (push) or the peer's OutPortCdr (pull); the advertised
// profile; the connection checks.
#ifndef RTM_INPORTBASE_H
#define RTM_INPORTBASE_H

#include <coil/Properties.h>
#include <rtm/PortBase.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ports/DataTypeName.h"

namespace RTC {
namespace ports {
class InPortBufferBase;
}

class InPortBase : public PortBase {
 public:
  InPortBase(const char* name, const ports::DataTypeName& dataType);
  // shutdownPort(), then closes the buffer.
  ~InPortBase() override;

  // The port's options (port.inport.<name>.* over port.inport.dataport.*):
  // the base of the buffer settings, also advertised.
  void init(coil::Properties& prop);

  // Whether the port's buffer holds an unread sample, whichever connector
  // brought it; false without connector.
  virtual bool isNew();
  // True without connector or when the port's buffer holds no unread sample.
  virtual bool isEmpty();
  // The oldest unread sample of the port's buffer into the bound variable.
  virtual bool read() = 0;

 protected:
  // The port's typed buffer, shaped by conf; called once, by the first
  // connection.
  virtual std::shared_ptr<ports::InPortBufferBase> createBuffer(const coil::Properties& conf) = 0;
  // The port's buffer (borrowed, valid for the port's lifetime), null
  // without connector. When it holds nothing unread, the pull connectors are
  // asked in connection order for one sample until one delivers.
  ports::InPortBufferBase* connectedBuffer();

  void prepareConnect(ConnectorProfile& profile) override;
  ReturnCode_t publishInterfaces(ConnectorProfile& profile) override;
  ReturnCode_t subscribeInterfaces(const ConnectorProfile& profile) override;
  void unsubscribeInterfaces(const ConnectorProfile& profile) override;

 private:
  struct Connector;
  std::shared_ptr<Connector> findConnector(const std::string& id) const;
  std::size_t connectorCount() const;
  std::shared_ptr<ports::InPortBufferBase> bufferFor(const coil::Properties& conf);
  void fetchPulled(const std::vector<std::shared_ptr<Connector>>& connectors);
  void release(Connector& connector);
  // Publishes the counts below; under m_connectorsMutex.
  void recount();

  const ports::DataTypeName m_dataType;
  mutable std::mutex m_connectorsMutex;
  std::vector<std::shared_ptr<Connector>> m_connectors;  // in connection order
  // Made by the first connection from the port's buffer.* options overlaid
  // by that connector's dataport.buffer.* and dataport.inport.buffer.*;
  // kept, with what it holds, for the port's lifetime.
  std::shared_ptr<ports::InPortBufferBase> m_buffer;
  // Of m_connectors, for readers that take no lock.
  std::atomic<std::size_t> m_connected{0};
  std::atomic<std::size_t> m_pulling{0};
};

}  // namespace RTC

#endif  // RTM_INPORTBASE_H
