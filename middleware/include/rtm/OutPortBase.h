// The type-independent part of an OutPort: per push connector a publisher
// that puts into the peer's InPortCdr, per pull connector a queue served by
// an OutPortCdr object of ours; a connector whose peer is lost is dropped
// without disturbing the others.
#ifndef RTM_OUTPORTBASE_H
#define RTM_OUTPORTBASE_H

#include <coil/Properties.h>
#include <rtm/DataPortStatus.h>
#include <rtm/PortBase.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ports/CdrCodec.h"
#include "ports/DataTypeName.h"

namespace RTC {

class OutPortBase : public PortBase {
 public:
  OutPortBase(const char* name, const ports::DataTypeName& dataType);
  // shutdownPort()
  ~OutPortBase() override;

  // The port's options (port.outport.<name>.* over port.outport.dataport.*):
  // the base of every connector's settings, also advertised.
  void init(coil::Properties& prop);

  // Result of the last write for connector index (in connection order);
  // UNKNOWN_ERROR for an index the last write did not reach.
  DataPortStatus::Enum getStatus(int index);
  DataPortStatusList getStatusList();

 protected:
  // Encodes the sample in the byte order into the given octets, replacing
  // what they held.
  using Encoder = std::function<void(ports::ByteOrder, ports::CdrBytes&)>;
  // Sends one sample, encoded at most once per byte order, to every
  // connector. The octets of the last write are encoded into again when no
  // publisher queue still holds them. True only if every connector accepted it; false without
  // connector. A connector found lost is dropped (disconnect(id), on a
  // worker thread) and logged.
  bool writeEncoded(const Encoder& encode);

  void prepareConnect(ConnectorProfile& profile) override;
  ReturnCode_t publishInterfaces(ConnectorProfile& profile) override;
  ReturnCode_t subscribeInterfaces(const ConnectorProfile& profile) override;
  void unsubscribeInterfaces(const ConnectorProfile& profile) override;

 private:
  struct Connector;
  using Connectors = std::vector<std::shared_ptr<Connector>>;
  std::shared_ptr<Connector> find(const std::string& id) const;
  // Adds connector, or replaces (and releases) one of the same id.
  void store(const std::shared_ptr<Connector>& connector);
  void release(Connector& connector);
  void dropLost(const std::string& id);

  const ports::DataTypeName m_dataType;
  mutable std::mutex m_connectorsMutex;  // guards the members below
  // In connection order. Never changed in place, but replaced as a whole, so
  // that a write takes the list without copying it.
  std::shared_ptr<const Connectors> m_connectors;
  DataPortStatusList m_lastStatus;
  DataPortStatusList m_spareStatus;               // the storage of the status before last
  std::shared_ptr<ports::CdrBytes> m_encoded[2];  // per byte order: little, big
};

}  // namespace RTC

#endif  // RTM_OUTPORTBASE_H
