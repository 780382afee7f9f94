/*
 * Encodes each sample a component writes and hands it to every connector that is not lost. A push
 * connector sends through a publisher made on subscribing; a pull connector queues samples for an
 * object made on publishing. The connector list is never changed in place: a change copies it,
 * edits the copy and swaps the pointer under m_connectorsMutex, so a write can walk its own
 * snapshot without the lock. Lost peers, found by a write or reported by a publisher, go through
 * dropLost, which asks for the disconnect once.
 */
#include "rtm/OutPortBase.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "common/ExceptionText.h"
#include "ports/BufferPolicy.h"
#include "ports/ConnectorList.h"
#include "ports/DataConnection.h"
#include "ports/InPortCdrConsumer.h"
#include "ports/OutPortCdrProvider.h"
#include "ports/PortProperties.h"
#include "ports/Publisher.h"
#include "ports/Servant.h"

namespace RTC {
namespace {

DataPortStatus::Enum statusOf(ports::BufferResult result) {
  switch (result) {
    case ports::BufferResult::Ok:
      return DataPortStatus::PORT_OK;
    case ports::BufferResult::Full:
      return DataPortStatus::BUFFER_FULL;
    case ports::BufferResult::Timeout:
      return DataPortStatus::BUFFER_TIMEOUT;
    // Empty is a reader's result, so for a write it ends as BUFFER_ERROR.
    case ports::BufferResult::Empty:
      break;
  }
  return DataPortStatus::BUFFER_ERROR;
}

}  // namespace

// A push connector has a publisher (from subscribe); a pull connector has
// the queue its OutPortCdr object serves (from publish).
struct OutPortBase::Connector {
  std::string id;
  // Atomic because subscribing may set it on a pull connector that writes already use.
  std::atomic<ports::ByteOrder> order{ports::ByteOrder::Little};
  std::unique_ptr<ports::Publisher> publisher;
  std::shared_ptr<ports::PullQueue> pullQueue;
  PortableServer::ObjectId_var servantId;
  std::atomic<bool> lost{false};

  // Without a publisher, pullQueue is used unchecked, so a connector must have one of the two
  // before it is stored. The queue gets another reference to the same octets, not a copy of them.
  DataPortStatus::Enum write(const ports::CdrSample& sample) {
    return publisher ? publisher->write(sample)
                     : statusOf(pullQueue->write(ports::CdrSample(sample)));
  }
};

OutPortBase::OutPortBase(const char* name, const ports::DataTypeName& dataType)
    : PortBase(name), m_dataType(dataType), m_connectors(std::make_shared<const Connectors>()) {
  setProperty("port.port_type", "DataOutPort");
  setProperty("dataport.data_type", m_dataType.simple.c_str());
  setProperty("dataport.subscription_type", ports::kSubscriptionTypes);
  setProperty("dataport.dataflow_type", ports::kDataflowTypes);
  setProperty("dataport.interface_type", ports::kInterfaceTypes);
}

OutPortBase::~OutPortBase() { shutdownPort(); }

void OutPortBase::init(coil::Properties& prop) {
  adoptOptions(prop);
  setProperty("dataport.data_type", ports::advertisedDataType(m_dataType, prop).c_str());
}

// The index is a position in the connector list as the last finished write saw it; connectors
// added or removed since then do not shift it.
DataPortStatus::Enum OutPortBase::getStatus(int index) {
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  if (index < 0 || static_cast<std::size_t>(index) >= m_lastStatus.size()) {
    return DataPortStatus::UNKNOWN_ERROR;
  }
  return m_lastStatus[static_cast<std::size_t>(index)];
}

DataPortStatusList OutPortBase::getStatusList() {
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  return m_lastStatus;
}

// Encodes at most once per byte order as long as encoding succeeds: with two little-endian
// connectors and one big-endian, encode runs twice and the first two share the octets. Returns
// true only if there is a connector and all of them answered PORT_OK.
bool OutPortBase::writeEncoded(const Encoder& encode) {
  std::shared_ptr<const Connectors> connectors;
  DataPortStatusList statuses;
  std::shared_ptr<ports::CdrBytes> octets[2];
  {
    // Takes the snapshot and the storage kept from an earlier write. A second write running at the
    // same time finds m_encoded empty and allocates its own, so the two never encode into the same
    // octets.
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    connectors = m_connectors;
    statuses.swap(m_spareStatus);
    for (std::size_t i = 0; i < 2; ++i) octets[i] = std::move(m_encoded[i]);
  }
  statuses.clear();
  bool encoded[2] = {false, false};
  for (const auto& c : *connectors) {
    if (c->lost) {
      statuses.push_back(DataPortStatus::CONNECTION_LOST);
      continue;
    }
    // Read once, so that the index and the encoding agree even if subscribing changes the order
    // meanwhile.
    const ports::ByteOrder order = c->order;
    const std::size_t index = order == ports::ByteOrder::Little ? 0 : 1;
    std::shared_ptr<ports::CdrBytes>& sample = octets[index];
    try {
      if (!encoded[index]) {
        // Only octets nobody else holds are written into: a queued publisher
        // or a pull queue may still send the last ones.
        if (!sample || sample.use_count() != 1) sample = std::make_shared<ports::CdrBytes>();
        encode(order, *sample);
        encoded[index] = true;
      }
    } catch (const CORBA::SystemException& e) {
      RTC_ERROR(("the sample cannot be encoded: %s", RTC::detail::describe(e).c_str()));
      // Half-written octets must not go to the next connector of this order.
      sample.reset();
      statuses.push_back(DataPortStatus::PORT_ERROR);
      continue;
    }
    const DataPortStatus::Enum status = c->write(sample);
    statuses.push_back(status);
    // The mutex is not held here, as dropLost locks it itself.
    if (status == DataPortStatus::CONNECTION_LOST) dropLost(c->id);
  }
  // all_of is true for an empty list, hence the separate test for having connectors.
  const bool allAccepted =
      !connectors->empty() &&
      std::all_of(statuses.begin(), statuses.end(),
                  [](DataPortStatus::Enum s) { return s == DataPortStatus::PORT_OK; });
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  for (std::size_t i = 0; i < 2; ++i) {
    // Skips an order whose octets were dropped after a failed encode, leaving whatever another
    // write has put back.
    if (octets[i]) m_encoded[i] = std::move(octets[i]);
  }
  // The lists rotate: the previous statuses become the spare, whose storage the next write reuses.
  m_spareStatus = std::move(m_lastStatus);
  m_lastStatus = std::move(statuses);
  return allAccepted;
}

void OutPortBase::dropLost(const std::string& id) {
  {
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    const std::shared_ptr<Connector> lost = ports::findById(*m_connectors, id);
    // Does nothing for an id already removed or already marked, so a write and a publisher that
    // report the same loss cause one disconnect.
    if (!lost || lost->lost.exchange(true)) return;
  }
  RTC_WARN(("connector %s: the peer is lost; dropping the connector", id.c_str()));
  disconnectLater(id);
}

void OutPortBase::prepareConnect(ConnectorProfile& profile) { ports::addDefaultByteOrder(profile); }

ReturnCode_t OutPortBase::publishInterfaces(ConnectorProfile& profile) {
  const std::string id = profile.connector_id.in();
  ports::Dataflow flow = ports::Dataflow::Push;
  std::size_t count = 0;
  {
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    count = m_connectors->size();
  }
  const ReturnCode_t admitted =
      ports::admitDataConnection(profile, m_dataType, options(), count, flow, rtclog);
  // For push, the connector is created in subscribeInterfaces, once the peer's object is known.
  if (admitted != RTC_OK || flow == ports::Dataflow::Push)
    return admitted;  // push: the InPort publishes

  std::string why;
  auto connector = std::make_shared<Connector>();
  connector->id = id;
  ports::BufferPolicy policy = ports::bufferPolicyFrom(
      ports::connectorConf(options(), profile, ports::DataPortSide::Out), rtclog);
  // A reader gets each sample once; an empty queue answers BUFFER_EMPTY.
  if (policy.empty == ports::EmptyPolicy::Readback) policy.empty = ports::EmptyPolicy::DoNothing;
  connector->pullQueue = std::make_shared<ports::PullQueue>(policy);
  if (!ports::publishTransfer<OpenRTM::OutPortCdr>(
          new ports::OutPortCdrProvider(connector->pullQueue), profile,
          "dataport.corba_cdr.outport_ior", "dataport.corba_cdr.outport_ref", connector->servantId,
          why)) {
    RTC_ERROR(("connector %s: no OutPortCdr object: %s", id.c_str(), why.c_str()));
    return RTC_ERROR;
  }
  // From here on writes fill the queue, in little endian until subscribing sets the negotiated
  // order.
  store(connector);
  return RTC_OK;
}

ReturnCode_t OutPortBase::subscribeInterfaces(const ConnectorProfile& profile) {
  const std::string id = profile.connector_id.in();
  ports::ByteOrder order = ports::ByteOrder::Little;
  std::string why;
  const ReturnCode_t negotiated = ports::negotiateByteOrder(profile, order, why);
  if (negotiated != RTC_OK) {
    RTC_ERROR(("connector %s refused: %s", id.c_str(), why.c_str()));
    return negotiated;
  }
  if (ports::dataflowOf(profile) == ports::Dataflow::Pull) {
    // A pull connector must have been published first; an unknown id is refused.
    const std::shared_ptr<Connector> connector = find(id);
    if (!connector) return BAD_PARAMETER;
    connector->order = order;
    return RTC_OK;
  }
  OpenRTM::InPortCdr_var peer = ports::peerTransfer<OpenRTM::InPortCdr>(
      profile, "dataport.corba_cdr.inport_ior", "dataport.corba_cdr.inport_ref", "InPortCdr", why);
  if (CORBA::is_nil(peer)) {
    RTC_ERROR(("connector %s refused: %s", id.c_str(), why.c_str()));
    return BAD_PARAMETER;
  }
  const coil::Properties conf = ports::connectorConf(options(), profile, ports::DataPortSide::Out);
  auto target = std::make_shared<ports::InPortCdrConsumer>(
      peer.in(), ports::callTimeoutMs(conf, "put_timeout", rtclog), getName(), id);
  auto connector = std::make_shared<Connector>();
  connector->id = id;
  connector->order = order;
  // The callback captures the id rather than the connector: a shared pointer to the connector
  // inside its own publisher would keep both alive for good.
  connector->publisher = ports::createPublisher(
      conf, std::move(target), [this, id] { dropLost(id); },
      ports::bufferPolicyFrom(conf, rtclog).length, why);
  if (!connector->publisher) {
    RTC_ERROR(("connector %s refused: %s", id.c_str(), why.c_str()));
    return RTC_ERROR;
  }
  // Stored only when complete, since a write may pick the connector up at once.
  store(connector);
  return RTC_OK;
}

void OutPortBase::unsubscribeInterfaces(const ConnectorProfile& profile) {
  std::shared_ptr<Connector> removed;
  {
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    // Writes still walking the old list keep it, and the removed connector, alive until they
    // finish.
    auto next = std::make_shared<Connectors>(*m_connectors);
    removed = ports::removeById(*next, profile.connector_id.in());
    m_connectors = std::move(next);
  }
  if (!removed) return;
  release(*removed);
  // A push connector's publisher (and its thread) ends here, outside the
  // lock, unless a write still holds the connector.
}

std::shared_ptr<OutPortBase::Connector> OutPortBase::find(const std::string& id) const {
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  return ports::findById(*m_connectors, id);
}

void OutPortBase::store(const std::shared_ptr<Connector>& connector) {
  std::shared_ptr<Connector> replaced;
  {
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    auto next = std::make_shared<Connectors>(*m_connectors);
    replaced = ports::storeById(*next, connector);
    m_connectors = std::move(next);
  }
  // The old connector of the same id is released after the swap, outside the lock.
  if (replaced) release(*replaced);
}

void OutPortBase::release(Connector& connector) {
  // A push connector has neither queue nor servant; its publisher ends with the last reference to
  // the connector.
  if (!connector.pullQueue) return;
  connector.pullQueue->close();
  ports::deactivateServant(connector.servantId.in(), rtclog);
}

}  // namespace RTC
