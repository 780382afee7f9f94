/*
 * Receives samples for a component from its data connectors into one buffer that they share. A
 * connection is built in two steps: publishing creates the connector with its receiver, and for
 * push the object the peer calls; subscribing sets the negotiated byte order, and for pull the
 * client that fetches from the peer. Pushed samples then arrive on their own, while pulled ones
 * are fetched when the component asks for news and nothing is waiting. m_connectorsMutex guards
 * the connector list and the creation of the buffer.
 */
#include "rtm/InPortBase.h"

#include <atomic>
#include <utility>

#include "common/ExceptionText.h"
#include "ports/ConnectorList.h"
#include "ports/DataConnection.h"
#include "ports/InPortBuffer.h"
#include "ports/InPortCdrProvider.h"
#include "ports/InPortReceiver.h"
#include "ports/OutPortCdrConsumer.h"
#include "ports/PortProperties.h"
#include "ports/Servant.h"
#include "rtm/NVUtil.h"

namespace RTC {

// Every connector has its receiver into the port's buffer. A push connector
// also has the InPortCdr object peers put into; a pull connector the peer's
// OutPortCdr it gets from (set by subscribe).
struct InPortBase::Connector {
  std::string id;
  std::shared_ptr<ports::InPortReceiver> receiver;
  PortableServer::ObjectId_var servantId;
  std::shared_ptr<ports::OutPortCdrConsumer> pull;
  // Set by the first fetch that finds the peer gone; later fetches then skip the connector until
  // it is removed.
  std::atomic<bool> lost{false};
};

InPortBase::InPortBase(const char* name, const ports::DataTypeName& dataType)
    : PortBase(name), m_dataType(dataType) {
  setProperty("port.port_type", "DataInPort");
  setProperty("dataport.data_type", m_dataType.simple.c_str());
  setProperty("dataport.subscription_type", "Any");
  setProperty("dataport.dataflow_type", ports::kDataflowTypes);
  setProperty("dataport.interface_type", ports::kInterfaceTypes);
}

InPortBase::~InPortBase() {
  shutdownPort();
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  // Still null if no connection got as far as needing a buffer.
  if (m_buffer) m_buffer->close();
}

void InPortBase::init(coil::Properties& prop) {
  adoptOptions(prop);
  // Replaces the simple name set by the constructor, since the options that may ask for the
  // repository id arrive only here.
  setProperty("dataport.data_type", ports::advertisedDataType(m_dataType, prop).c_str());
}

bool InPortBase::isNew() {
  // May call remote peers: with nothing unread, pull connectors are asked for a sample first.
  ports::InPortBufferBase* buffer = connectedBuffer();
  return buffer && buffer->hasUnread();
}

bool InPortBase::isEmpty() { return !isNew(); }

ports::InPortBufferBase* InPortBase::connectedBuffer() {
  // A component polling isNew() in a loop takes no lock while samples are
  // waiting or no connector pulls. The buffer, made before the first
  // connector was counted, stays until the port goes.
  if (m_connected.load(std::memory_order_acquire) == 0) return nullptr;
  ports::InPortBufferBase* buffer = m_buffer.get();
  if (buffer->hasUnread() || m_pulling.load(std::memory_order_acquire) == 0) return buffer;
  std::vector<std::shared_ptr<Connector>> pulling;
  {
    // The copied pointers keep these connectors alive during the remote calls, even if one is
    // disconnected meanwhile.
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    for (const std::shared_ptr<Connector>& connector : m_connectors) {
      if (connector->pull) pulling.push_back(connector);
    }
  }
  if (!pulling.empty()) fetchPulled(pulling);
  return buffer;
}

// Callers hold m_connectorsMutex and call this after changing the list or a connector's pull. A
// lone pull connector counts in two stages: after publishing, m_connected is 1 and m_pulling 0;
// after subscribing, both are 1.
void InPortBase::recount() {
  std::size_t pulling = 0;
  for (const std::shared_ptr<Connector>& connector : m_connectors)
    pulling += connector->pull != nullptr;
  // m_pulling goes first, so a reader that sees the new m_connected through its acquire load also
  // sees an m_pulling at least as new.
  m_pulling.store(pulling, std::memory_order_release);
  m_connected.store(m_connectors.size(), std::memory_order_release);
}

// No lock is held across the gets.
void InPortBase::fetchPulled(const std::vector<std::shared_ptr<Connector>>& connectors) {
  for (const std::shared_ptr<Connector>& connector : connectors) {
    std::shared_ptr<ports::OutPortCdrConsumer> pull;
    {
      std::lock_guard<std::mutex> lock(m_connectorsMutex);
      pull = connector->pull;
    }
    if (!pull || connector->lost) continue;
    const DataPortStatus::Enum status = pull->fetchInto(*connector->receiver);
    // One sample is enough for this call; any other answer passes the turn to the next connector.
    if (status == DataPortStatus::PORT_OK) return;
    // exchange returns the old value, so of several threads meeting the same loss just one logs it
    // and asks for the disconnect.
    if (status == DataPortStatus::CONNECTION_LOST && !connector->lost.exchange(true)) {
      RTC_WARN(("connector %s: the peer is lost; dropping the connector", connector->id.c_str()));
      disconnectLater(connector->id);
    }
  }
}

std::shared_ptr<InPortBase::Connector> InPortBase::findConnector(const std::string& id) const {
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  return ports::findById(m_connectors, id);
}

void InPortBase::prepareConnect(ConnectorProfile& profile) { ports::addDefaultByteOrder(profile); }

ReturnCode_t InPortBase::publishInterfaces(ConnectorProfile& profile) {
  const std::string id = profile.connector_id.in();
  ports::Dataflow flow = ports::Dataflow::Push;
  // Runs before anything is created, so a refusal leaves the port's connectors unchanged.
  // connectorCount locks the mutex, which must not be held here.
  const ReturnCode_t admitted =
      ports::admitDataConnection(profile, m_dataType, options(), connectorCount(), flow, rtclog);
  if (admitted != RTC_OK) return admitted;
  std::string why;
  auto connector = std::make_shared<Connector>();
  connector->id = id;
  connector->receiver = std::make_shared<ports::InPortReceiver>(
      bufferFor(ports::connectorConf(options(), profile, ports::DataPortSide::In)));
  if (flow == ports::Dataflow::Push) {
    // On failure the connector has not been stored yet, so there is no list entry to undo.
    if (!ports::publishTransfer<OpenRTM::InPortCdr>(
            new ports::InPortCdrProvider(connector->receiver), profile,
            "dataport.corba_cdr.inport_ior", "dataport.corba_cdr.inport_ref", connector->servantId,
            why)) {
      RTC_ERROR(("connector %s: no InPortCdr object: %s", id.c_str(), why.c_str()));
      return RTC_ERROR;
    }
  }

  std::shared_ptr<Connector> replaced;
  {
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    replaced = ports::storeById(m_connectors, connector);
    recount();
  }
  // Outside the lock, because release wakes blocked writers and may call into the ORB.
  if (replaced) release(*replaced);
  return RTC_OK;
}

ReturnCode_t InPortBase::subscribeInterfaces(const ConnectorProfile& profile) {
  const std::string id = profile.connector_id.in();
  const std::shared_ptr<Connector> connector = findConnector(id);
  if (!connector) return BAD_PARAMETER;
  ports::ByteOrder order = ports::ByteOrder::Little;
  std::string why;
  const ReturnCode_t negotiated = ports::negotiateByteOrder(profile, order, why);
  if (negotiated != RTC_OK) {
    RTC_ERROR(("connector %s refused: %s", id.c_str(), why.c_str()));
    return negotiated;
  }
  // Needed for push as well, so it comes before the early return; until now the receiver assumed
  // little endian.
  connector->receiver->setByteOrder(order);
  if (ports::dataflowOf(profile) == ports::Dataflow::Push) return RTC_OK;

  OpenRTM::OutPortCdr_var peer =
      ports::peerTransfer<OpenRTM::OutPortCdr>(profile, "dataport.corba_cdr.outport_ior",
                                               "dataport.corba_cdr.outport_ref", "OutPortCdr", why);
  if (CORBA::is_nil(peer)) {
    RTC_ERROR(("connector %s refused: %s", id.c_str(), why.c_str()));
    return BAD_PARAMETER;
  }
  const coil::Properties conf = ports::connectorConf(options(), profile, ports::DataPortSide::In);
  auto pull = std::make_shared<ports::OutPortCdrConsumer>(
      peer.in(), ports::callTimeoutMs(conf, "get_timeout", rtclog), getName(), id);
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  // Assigned and counted under one lock, because polling threads read pull while holding it.
  connector->pull = std::move(pull);
  recount();
  return RTC_OK;
}

void InPortBase::unsubscribeInterfaces(const ConnectorProfile& profile) {
  std::shared_ptr<Connector> removed;
  {
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    removed = ports::removeById(m_connectors, profile.connector_id.in());
    recount();
  }
  if (removed) release(*removed);
}

std::size_t InPortBase::connectorCount() const {
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  return m_connectors.size();
}

std::shared_ptr<ports::InPortBufferBase> InPortBase::bufferFor(const coil::Properties& conf) {
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  // The first connection's configuration shapes the buffer; later connections get the same buffer,
  // whatever their conf says.
  if (!m_buffer) m_buffer = createBuffer(conf);
  return m_buffer;
}

void InPortBase::release(Connector& connector) {
  // Closing comes first, so a put still in progress is refused or woken while the object is being
  // deactivated.
  connector.receiver->close();
  // A pull connector never published an object, so its id is null.
  if (connector.servantId.operator->()) ports::deactivateServant(connector.servantId.in(), rtclog);
}

}  // namespace RTC
