/*
 * Plays the other side of the component's ports from within the test. The free functions build
 * connector profiles and hand them to connect(), then return the id left in the profile. Peer owns
 * four ports: samples go out through start and goal, while path and message samples pile up in the
 * port buffers until collect() moves them into m_paths and m_messages. connectData() has to come
 * before samples can flow.
 */
#include "Peer.h"

#include <rtm/NVUtil.h>

#include "Rig.h"

namespace itinerix::fault {

namespace {

// A nil second port gives a profile of one port, as connectService() needs: there the peer is
// named by a reference in the properties.
RTC::ConnectorProfile profile(RTC::PortService_ptr first, RTC::PortService_ptr second,
                              const Props& props) {
  RTC::ConnectorProfile p;
  p.name = CORBA::string_dup("fault");
  p.connector_id = CORBA::string_dup("");
  p.ports.length(CORBA::is_nil(second) ? 1 : 2);
  // The sequence releases its references when the profile goes, so it gets its own duplicates.
  p.ports[0] = RTC::PortService::_duplicate(first);
  if (!CORBA::is_nil(second)) p.ports[1] = RTC::PortService::_duplicate(second);
  for (const auto& kv : props)
    NVUtil::appendStringValue(p.properties, kv.first.c_str(), kv.second.c_str());
  return p;
}

std::string connectWith(RTC::PortService_ptr first, RTC::ConnectorProfile& p) {
  // The profile is an in-out argument of connect(), so the connector id is read back from p after
  // the call.
  if (first->connect(p) != RTC::RTC_OK) return {};
  return p.connector_id.in();
}

}  // namespace

std::string connectData(RTC::PortService_ptr first, RTC::PortService_ptr second,
                        const char* dataType, const Props& extra) {
  Props props = {{"dataport.interface_type", "corba_cdr"},
                 {"dataport.dataflow_type", "push"},
                 {"dataport.subscription_type", "flush"},
                 {"dataport.data_type", dataType}};
  props.insert(props.end(), extra.begin(), extra.end());
  RTC::ConnectorProfile p = profile(first, second, props);
  return connectWith(first, p);
}

std::string connectService(RTC::PortService_ptr servicePort, const std::string& ior) {
  RTC::ConnectorProfile p = profile(
      servicePort, RTC::PortService::_nil(),
      {{"port.port_type", "CorbaPort"}, {"port.ZUV::AreaInfoService.AreaInfoService", ior}});
  return connectWith(servicePort, p);
}

CORBA::ULong connectorCount(RTC::PortService_ptr port) {
  RTC::ConnectorProfileList_var list = port->get_connector_profiles();
  return list->length();
}

VEQ::TimedPose2D startSample(double x, double y) {
  VEQ::TimedPose2D s;
  s.tm.sec = 0;
  s.tm.nsec = 0;
  s.data.position.x = x;
  s.data.position.y = y;
  s.data.heading = 0;
  return s;
}

VEQ::TimedPose2DSeq goalSample(double x, double y, double heading) {
  VEQ::TimedPose2DSeq s;
  s.tm.sec = 0;
  s.tm.nsec = 0;
  s.data.length(1);
  s.data[0].position.x = x;
  s.data[0].position.y = y;
  s.data[0].heading = heading;
  return s;
}

Peer::Peer()
    : m_startOut("start", m_start),
      m_goalOut("goal", m_goal),
      m_pathIn("path", m_path),
      m_messageIn("message", m_message) {
  m_startOut.getPortRef();
  m_goalOut.getPortRef();
  m_pathIn.getPortRef();
  m_messageIn.getPortRef();
}

Peer::~Peer() {
  m_startOut.shutdownPort();
  m_goalOut.shutdownPort();
  m_pathIn.shutdownPort();
  m_messageIn.shutdownPort();
}

void Peer::connectData(const ItinerixProcess& itinerix) {
  // The test reads the component's outputs in bursts: keep every sample.
  const Props keepAll = {{"dataport.inport.buffer.length", "200000"}};
  // The fault:: is needed because the member function of the same name hides the free one. The
  // chain stops at the first refused connection.
  const bool connected =
      !fault::connectData(m_startOut.getPortRef(), itinerix.port("start"), "TimedPose2D").empty() &&
      !fault::connectData(m_goalOut.getPortRef(), itinerix.port("goal"), "TimedPose2DSeq")
           .empty() &&
      !fault::connectData(m_pathIn.getPortRef(), itinerix.port("path"), "TimedPoseVel2DSeq",
                          keepAll)
           .empty() &&
      !fault::connectData(m_messageIn.getPortRef(), itinerix.port("message"), "TimedString",
                          keepAll)
           .empty();
  if (!connected) throw std::runtime_error("the peer's data ports did not connect");
}

// Status first: the component writes the path before the status, so each
// status collected here has its path already buffered.
void Peer::collect() {
  while (m_messageIn.isNew()) {
    m_messageIn.read();
    // Copied out, since the next read() overwrites m_message.
    m_messages.emplace_back(m_message.data.in());
  }
  while (m_pathIn.isNew()) {
    m_pathIn.read();
    m_paths.push_back(m_path);
  }
}

// The count includes statuses collected earlier: with 3 already in m_messages, waiting for one
// more takes a count of 4.
bool Peer::waitForMessages(std::size_t count, Seconds bound) {
  return eventually(
      [&] {
        collect();
        return m_messages.size() >= count;
      },
      bound);
}

}  // namespace itinerix::fault
