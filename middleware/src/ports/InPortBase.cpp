#include "rtm/InPortBase.h"

#include <algorithm>
#include <utility>

#include "ports/DataConnection.h"
#include "ports/InPortCdrProvider.h"
#include "ports/InPortReceiver.h"
#include "ports/PortProperties.h"
#include "ports/Servant.h"
#include "rtm/NVUtil.h"

namespace RTC {

struct InPortBase::Connector {
  std::string id;
  std::shared_ptr<ports::InPortReceiver> receiver;
  PortableServer::ObjectId_var servantId;
};

InPortBase::InPortBase(const char* name, const ports::DataTypeName& dataType)
    : PortBase(name), m_dataType(dataType) {
  setProperty("port.port_type", "DataInPort");
  setProperty("dataport.data_type", m_dataType.simple.c_str());
  setProperty("dataport.subscription_type", "Any");
  setProperty("dataport.dataflow_type", ports::kDataflowTypes);
  setProperty("dataport.interface_type", ports::kInterfaceTypes);
}

InPortBase::~InPortBase() { shutdownPort(); }

void InPortBase::init(coil::Properties& prop) {
  m_properties = prop;
  ports::advertiseOptions(prop, [this](const std::string& key, const std::string& value) {
    setProperty(key.c_str(), value.c_str());
  });
}

bool InPortBase::isNew() {
  const std::shared_ptr<ports::InPortReceiver> receiver = firstReceiver();
  return receiver && receiver->hasUnread();
}

bool InPortBase::isEmpty() { return !isNew(); }

std::shared_ptr<ports::InPortReceiver> InPortBase::firstReceiver() const {
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  return m_connectors.empty() ? nullptr : m_connectors.front()->receiver;
}

std::shared_ptr<InPortBase::Connector> InPortBase::findConnector(const std::string& id) const {
  std::lock_guard<std::mutex> lock(m_connectorsMutex);
  for (const auto& c : m_connectors) {
    if (c->id == id) return c;
  }
  return nullptr;
}

void InPortBase::prepareConnect(ConnectorProfile& profile) { ports::addDefaultByteOrder(profile); }

ReturnCode_t InPortBase::publishInterfaces(ConnectorProfile& profile) {
  const std::string id = profile.connector_id.in();
  std::string why;
  const ReturnCode_t fit = ports::checkDataConnection(profile, m_dataType, why);
  if (fit != RTC_OK) {
    RTC_ERROR(("connector %s refused: %s", id.c_str(), why.c_str()));
    return fit;
  }
  {
    std::lock_guard<std::mutex> lock(m_connectorsMutex);
    if (ports::connectionLimitReached(m_properties, m_connectors.size())) {
      RTC_ERROR(("connector %s refused: connection_limit reached", id.c_str()));
      return RTC_ERROR;
    }
  }
  auto connector = std::make_shared<Connector>();
  connector->id = id;
  connector->receiver = createReceiver(ports::connectorConf(m_properties, profile, ports::DataPortSide::In));
  // The POA owns the servant once active; our count is dropped either way.
  auto* servant = new ports::InPortCdrProvider(connector->receiver);
  ports::ActiveServant active;
  const bool activated = ports::activateServant(servant, active, why);
  servant->_remove_ref();
  if (!activated) {
    RTC_ERROR(("connector %s: no InPortCdr object: %s", id.c_str(), why.c_str()));
    return RTC_ERROR;
  }
  connector->servantId = active.id._retn();
  OpenRTM::InPortCdr_var cdr = OpenRTM::InPortCdr::_narrow(active.ref);
  ports::setStringValue(profile.properties, "dataport.corba_cdr.inport_ior",
                        ports::iorOf(active.ref).c_str());
  CORBA::Any ref;
  ref <<= cdr.in();
  ports::setValue(profile.properties, "dataport.corba_cdr.inport_ref", ref);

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
  if (replaced) {
    replaced->receiver->close();
    ports::deactivateServant(replaced->servantId.in(), rtclog);
  }
  return RTC_OK;
}

ReturnCode_t InPortBase::subscribeInterfaces(const ConnectorProfile& profile) {
  const std::shared_ptr<Connector> connector = findConnector(profile.connector_id.in());
  if (!connector) return BAD_PARAMETER;
  ports::ByteOrder order = ports::ByteOrder::Little;
  std::string why;
  const ReturnCode_t negotiated = ports::negotiateByteOrder(profile, order, why);
  if (negotiated != RTC_OK) {
    RTC_ERROR(("connector %s refused: %s", profile.connector_id.in(), why.c_str()));
    return negotiated;
  }
  connector->receiver->setByteOrder(order);
  return RTC_OK;
}

void InPortBase::unsubscribeInterfaces(const ConnectorProfile& profile) {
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
  removed->receiver->close();
  ports::deactivateServant(removed->servantId.in(), rtclog);
}

}  // namespace RTC
