/*
 * Drives two output and two input ports, each bound to a member variable: a send fills the
 * variable and calls write(), a take calls read() and then copies or returns the variable. The
 * ports must first be registered through addTo() or prepared by the ownerless subclass;
 * connectLocalPort then joins one to a remote port.
 */
#include "support/PeerPorts.h"

#include <coil/Properties.h>
#include <rtm/CORBA_RTCUtil.h>
#include <rtm/NVUtil.h>

#include <stdexcept>

namespace itinerix::test {
namespace {

void setPose(RTC::Pose2D& target, Pose pose) {
  target.position.x = pose.x;
  target.position.y = pose.y;
  target.heading = pose.heading;
}

template <class Port>
void prepareOwnerless(Port& port) {
  coil::Properties options;
  port.setOwner(RTC::RTObject::_nil(), "e2e");
  port.init(options);
  port.getPortRef();
}

// Each read() overwrites the bound variable, so the last one leaves the newest sample there.
template <class Port>
void drain(Port& port) {
  while (!port.isEmpty()) port.read();
}

}  // namespace

PeerPorts::PeerPorts()
    : m_startOut("start", m_start),
      m_goalOut("goal", m_goal),
      m_pathIn("path", m_path),
      m_messageIn("message", m_message) {}

void PeerPorts::addTo(RTC::RTObject_impl& owner) {
  owner.addOutPort("start", m_startOut);
  owner.addOutPort("goal", m_goalOut);
  owner.addInPort("path", m_pathIn);
  owner.addInPort("message", m_messageIn);
}

bool PeerPorts::sendStart(Pose pose) {
  setPose(m_start.data, pose);
  return m_startOut.write();
}

bool PeerPorts::sendGoals(const std::vector<Pose>& goals) {
  // Resized on each call, so no goal of a longer earlier list remains: three goals followed by one
  // sends one.
  m_goal.data.length(static_cast<CORBA::ULong>(goals.size()));
  for (CORBA::ULong k = 0; k < m_goal.data.length(); ++k) setPose(m_goal.data[k], goals[k]);
  return m_goalOut.write();
}

void PeerPorts::takeOutputs(std::vector<VEQ::TimedPoseVel2DSeq>& paths,
                            std::vector<RTC::TimedString>& messages) {
  // A path that arrives between the two loops is taken now and its status by a later call, so
  // paths may run ahead of messages.
  while (!m_messageIn.isEmpty()) {
    m_messageIn.read();
    messages.push_back(m_message);
  }
  while (!m_pathIn.isEmpty()) {
    m_pathIn.read();
    paths.push_back(m_path);
  }
}

// The reference leads to the port's own variable, which the next read overwrites; copy it to keep
// it.
const VEQ::TimedPoseVel2DSeq& PeerPorts::takeNewestPath() {
  drain(m_pathIn);
  return m_path;
}

std::string PeerPorts::takeNewestMessage() {
  drain(m_messageIn);
  return m_message.data.in();
}

OwnerlessPeerPorts::OwnerlessPeerPorts() {
  prepareOwnerless(startOut());
  prepareOwnerless(goalOut());
  prepareOwnerless(pathIn());
  prepareOwnerless(messageIn());
}

OwnerlessPeerPorts::~OwnerlessPeerPorts() {
  startOut().shutdownPort();
  goalOut().shutdownPort();
  pathIn().shutdownPort();
  messageIn().shutdownPort();
}

void connectLocalPort(RTC::PortBase& local, RTC::PortService_ptr remote, const std::string& name) {
  RTC::PortProfile_var profile = remote->get_port_profile();
  coil::Properties props;
  props.setProperty("dataport.dataflow_type", "push");
  props.setProperty("dataport.interface_type", "corba_cdr");
  props.setProperty("dataport.subscription_type", "flush");
  // Taken from the remote port's profile, so that the connection names the type that port
  // declares.
  props.setProperty("dataport.data_type",
                    NVUtil::toString(profile->properties, "dataport.data_type"));
  const RTC::ReturnCode_t result = CORBA_RTCUtil::connect(name, props, local.getPortRef(), remote);
  if (result != RTC::RTC_OK) {
    throw std::runtime_error("connecting " + name + " refused (return code " +
                             std::to_string(static_cast<int>(result)) + ")");
  }
}

}  // namespace itinerix::test
