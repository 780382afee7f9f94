/*
 * Gives the rig's process its own data ports and links them to remote ones. Sending fills the
 * variable bound to an OutPort and writes it; taking reads an InPort until it is empty, which
 * leaves the newest sample in its bound variable. Ports are prepared in the constructor, before
 * connectLocalPort can use them.
 */
#include "PeerPorts.h"

#include <coil/Properties.h>
#include <rtm/CORBA_RTCUtil.h>
#include <rtm/NVUtil.h>

#include <stdexcept>

namespace itinerix {
namespace e2e {
namespace {

template <class Port>
void prepare(Port& port) {
  coil::Properties options;
  port.setOwner(RTC::RTObject::_nil(), "e2e");
  port.init(options);
  port.getPortRef();
}

// Each read overwrites the port's bound variable, so the last one read remains. With nothing
// buffered, the variable keeps its earlier value.
template <class Port>
void drain(Port& port) {
  while (!port.isEmpty()) port.read();
}

}  // namespace

void connectLocalPort(RTC::PortBase& local, RTC::PortService_ptr remote, const std::string& name) {
  RTC::PortProfile_var profile = remote->get_port_profile();
  coil::Properties props;
  props.setProperty("dataport.dataflow_type", "push");
  props.setProperty("dataport.interface_type", "corba_cdr");
  props.setProperty("dataport.subscription_type", "flush");
  // The type is copied from the remote port's profile, so the connection request names what that
  // port declares.
  props.setProperty("dataport.data_type",
                    NVUtil::toString(profile->properties, "dataport.data_type"));
  const RTC::ReturnCode_t result = CORBA_RTCUtil::connect(name, props, local.getPortRef(), remote);
  if (result != RTC::RTC_OK) {
    throw std::runtime_error("connecting " + name + " refused (return code " +
                             std::to_string(static_cast<int>(result)) + ")");
  }
}

// Each port is bound to a data member declared just before it, so the variable exists before its
// port and outlives it.
PeerPorts::PeerPorts()
    : m_startOut("start", m_start),
      m_goalOut("goal", m_goal),
      m_pathIn("path", m_path),
      m_messageIn("message", m_message) {
  prepare(m_startOut);
  prepare(m_goalOut);
  prepare(m_pathIn);
  prepare(m_messageIn);
}

PeerPorts::~PeerPorts() {
  m_startOut.shutdownPort();
  m_goalOut.shutdownPort();
  m_pathIn.shutdownPort();
  m_messageIn.shutdownPort();
}

bool PeerPorts::sendStart(double x, double y) {
  m_start.data.position.x = x;
  m_start.data.position.y = y;
  m_start.data.heading = 0;
  return m_startOut.write();
}

bool PeerPorts::sendGoal(double x, double y, double heading) {
  // The sequence needs its length set before element 0 may be accessed.
  m_goal.data.length(1);
  m_goal.data[0].position.x = x;
  m_goal.data[0].position.y = y;
  m_goal.data[0].heading = heading;
  return m_goalOut.write();
}

// The reference is to m_path itself, so a later call can change what the caller sees.
const VEQ::TimedPoseVel2DSeq& PeerPorts::takePath() {
  drain(m_pathIn);
  return m_path;
}

std::string PeerPorts::takeMessage() {
  drain(m_messageIn);
  return m_message.data.in();
}

}  // namespace e2e
}  // namespace itinerix
