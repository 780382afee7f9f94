#include "rtm/OutPortBase.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "common/Orb.h"
#include "coil/stringutil.h"
#include "ports/BufferPolicy.h"
#include "common/ExceptionText.h"
#include "ports/DataConnection.h"
#include "ports/InPortCdrConsumer.h"
#include "ports/PortProperties.h"
#include "ports/Publisher.h"
#include "ports/TaskQueue.h"
#include "rtm/NVUtil.h"

namespace RTC {
namespace {

// A put that takes longer than this (seconds) counts as a lost peer; the
// option put_timeout changes it per port or connector.
constexpr double kDefaultPutTimeout = 3.0;

CORBA::ULong putTimeoutMs(const coil::Properties& conf, const Logger& rtclog) {
  const std::string text = conf.getProperty("put_timeout");
  double seconds = kDefaultPutTimeout;
  if (!text.empty() && (!coil::stringTo(seconds, text.c_str()) || !(seconds > 0.0) ||
                        seconds > 3600.0)) {
    RTC_WARN(("put_timeout \"%s\" is unusable; keeping %g s", text.c_str(), kDefaultPutTimeout));
    seconds = kDefaultPutTimeout;
  }
  return std::max<CORBA::ULong>(1, static_cast<CORBA::ULong>(seconds * 1000.0));
}

// The peer's InPortCdr: inport_ior first (inport_ref may have been turned
// into a string by a peer), then inport_ref. Nil when neither gives one.
OpenRTM::InPortCdr_ptr peerInPort(const ConnectorProfile& profile, std::string& why) {
  CORBA::Object_var obj;
  try {
    const std::string ior = NVUtil::toString(profile.properties, "dataport.corba_cdr.inport_ior");
    if (ior.compare(0, 4, "IOR:") == 0) {
      obj = detail::orb()->string_to_object(ior.c_str());
    } else {
      const CORBA::Any& ref = NVUtil::find(profile.properties, "dataport.corba_cdr.inport_ref");
      CORBA::Object_ptr borrowed = CORBA::Object::_nil();
      if (ref >>= CORBA::Any::to_object(borrowed)) obj = CORBA::Object::_duplicate(borrowed);
    }
    if (CORBA::is_nil(obj)) {
      why = "the profile holds no InPortCdr reference";
      return OpenRTM::InPortCdr::_nil();
    }
    OpenRTM::InPortCdr_ptr peer = OpenRTM::InPortCdr::_narrow(obj);
    if (CORBA::is_nil(peer)) why = "the peer's reference is no InPortCdr";
    return peer;
  } catch (const CORBA::Exception& e) {
    why = "the peer's InPortCdr reference is unusable: " + RTC::detail::describe(e);
    return OpenRTM::InPortCdr::_nil();
  }
}

}  // namespace

struct OutPortBase::Connector {
  std::string id;
  ports::ByteOrder order = ports::ByteOrder::Little;
  std::unique_ptr<ports::Publisher> publisher;
  std::atomic<bool> lost{false};
};

OutPortBase::OutPortBase(const char* name, const ports::DataTypeName& dataType)
    : PortBase(name), m_dataType(dataType), m_reaper(std::make_unique<ports::TaskQueue>()) {
  setProperty("port.port_type", "DataOutPort");
  setProperty("dataport.data_type", m_dataType.simple.c_str());
  setProperty("dataport.subscription_type", ports::kSubscriptionTypes);
  setProperty("dataport.dataflow_type", ports::kDataflowTypes);
  setProperty("dataport.interface_type", ports::kInterfaceTypes);
}

OutPortBase::~OutPortBase() {
  shutdownPort();
  m_reaper->stop();
}

void OutPortBase::init(coil::Properties& prop) {
  m_properties = prop;
  ports::advertiseOptions(prop, [this](const std::string& key, const std::string& value) {
    setProperty(key.c_str(), value.c_str());
  });
}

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

bool OutPortBase::writeEncoded(const Encoder& encode) {
  std::vector<std::shared_ptr<Connector>> connectors;
  {
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    connectors = m_connectors;
  }
  DataPortStatusList statuses;
  ports::CdrSample encoded[2];
  for (const auto& c : connectors) {
    if (c->lost) {
      statuses.push_back(DataPortStatus::CONNECTION_LOST);
      continue;
    }
    ports::CdrSample& sample = encoded[c->order == ports::ByteOrder::Little ? 0 : 1];
    try {
      if (!sample) sample = std::make_shared<const ports::CdrBytes>(encode(c->order));
    } catch (const CORBA::SystemException& e) {
      RTC_ERROR(("the sample cannot be encoded: %s", RTC::detail::describe(e).c_str()));
      statuses.push_back(DataPortStatus::PORT_ERROR);
      continue;
    }
    const DataPortStatus::Enum status = c->publisher->write(sample);
    statuses.push_back(status);
    if (status == DataPortStatus::CONNECTION_LOST) dropLost(c->id);
  }
  const bool allAccepted =
      !connectors.empty() && std::all_of(statuses.begin(), statuses.end(), [](DataPortStatus::Enum s) {
        return s == DataPortStatus::PORT_OK;
      });
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  m_lastStatus = std::move(statuses);
  return allAccepted;
}

void OutPortBase::dropLost(const std::string& id) {
  {
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    auto it = std::find_if(m_connectors.begin(), m_connectors.end(),
                           [&](const std::shared_ptr<Connector>& c) { return c->id == id; });
    if (it == m_connectors.end() || (*it)->lost.exchange(true)) return;
  }
  RTC_WARN(("connector %s: the peer is lost; dropping the connector", id.c_str()));
  m_reaper->post([this, id] { disconnect(id.c_str()); });
}

void OutPortBase::prepareConnect(ConnectorProfile& profile) { ports::addDefaultByteOrder(profile); }

ReturnCode_t OutPortBase::publishInterfaces(ConnectorProfile& profile) {
  std::string why;
  const ReturnCode_t fit = ports::checkDataConnection(profile, m_dataType, why);
  if (fit != RTC_OK) {
    RTC_ERROR(("connector %s refused: %s", profile.connector_id.in(), why.c_str()));
    return fit;
  }
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  if (ports::connectionLimitReached(m_properties, m_connectors.size())) {
    RTC_ERROR(("connector %s refused: connection_limit reached", profile.connector_id.in()));
    return RTC_ERROR;
  }
  return RTC_OK;
}

ReturnCode_t OutPortBase::subscribeInterfaces(const ConnectorProfile& profile) {
  const std::string id = profile.connector_id.in();
  auto connector = std::make_shared<Connector>();
  connector->id = id;
  std::string why;
  const ReturnCode_t negotiated = ports::negotiateByteOrder(profile, connector->order, why);
  if (negotiated != RTC_OK) {
    RTC_ERROR(("connector %s refused: %s", id.c_str(), why.c_str()));
    return negotiated;
  }
  OpenRTM::InPortCdr_var peer = peerInPort(profile, why);
  if (CORBA::is_nil(peer)) {
    RTC_ERROR(("connector %s refused: %s", id.c_str(), why.c_str()));
    return BAD_PARAMETER;
  }
  const coil::Properties conf = ports::connectorConf(m_properties, profile, ports::DataPortSide::Out);
  auto target = std::make_shared<ports::InPortCdrConsumer>(peer.in(), putTimeoutMs(conf, rtclog),
                                                           getName(), id);
  connector->publisher =
      ports::createPublisher(conf, std::move(target), [this, id] { dropLost(id); },
                             ports::bufferPolicyFrom(conf, rtclog).length, why);
  if (!connector->publisher) {
    RTC_ERROR(("connector %s refused: %s", id.c_str(), why.c_str()));
    return RTC_ERROR;
  }
  std::shared_ptr<Connector> replaced;
  {
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    auto it = std::find_if(m_connectors.begin(), m_connectors.end(),
                           [&](const std::shared_ptr<Connector>& c) { return c->id == id; });
    if (it != m_connectors.end()) {
      replaced = std::move(*it);
      *it = connector;
    } else {
      m_connectors.push_back(connector);
    }
  }
  return RTC_OK;
}

void OutPortBase::unsubscribeInterfaces(const ConnectorProfile& profile) {
  std::shared_ptr<Connector> removed;
  {
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    auto it = std::find_if(m_connectors.begin(), m_connectors.end(),
                           [&](const std::shared_ptr<Connector>& c) {
                             return c->id == profile.connector_id.in();
                           });
    if (it == m_connectors.end()) return;
    removed = std::move(*it);
    m_connectors.erase(it);
  }
  // The publisher (and its thread) ends here, outside the lock, unless a
  // write still holds the connector.
}

}  // namespace RTC
