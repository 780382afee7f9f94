// The ports of the robot's other components, in the rig's own process: a
// start and a goal writer, a path and a status reader, each without an owner
// component (as a tool's ports are), each connected to one remote port.
#ifndef ITINERIX_BENCH_E2E_RIG_PEERPORTS_H
#define ITINERIX_BENCH_E2E_RIG_PEERPORTS_H

#include <rtm/InPort.h>
#include <rtm/OutPort.h>
#include <rtm/idl/BasicDataTypeSkel.h>

#include <string>

#include "VEQ.hh"

namespace itinerix {
namespace e2e {

// Connects a port of this process to a remote data port, push over
// corba_cdr with subscription "flush" (a write returns once the remote
// buffer holds the sample). std::runtime_error when refused.
void connectLocalPort(RTC::PortBase& local, RTC::PortService_ptr remote, const std::string& name);

class PeerPorts {
 public:
  PeerPorts();
  ~PeerPorts();
  PeerPorts(const PeerPorts&) = delete;
  PeerPorts& operator=(const PeerPorts&) = delete;

  RTC::OutPort<VEQ::TimedPose2D>& startOut() { return m_startOut; }
  RTC::OutPort<VEQ::TimedPose2DSeq>& goalOut() { return m_goalOut; }
  RTC::InPort<VEQ::TimedPoseVel2DSeq>& pathIn() { return m_pathIn; }
  RTC::InPort<RTC::TimedString>& messageIn() { return m_messageIn; }

  bool sendStart(double x, double y);
  bool sendGoal(double x, double y, double heading);
  // The newest sample of the reader; call only when it isNew().
  const VEQ::TimedPoseVel2DSeq& takePath();
  std::string takeMessage();

 private:
  VEQ::TimedPose2D m_start;
  RTC::OutPort<VEQ::TimedPose2D> m_startOut;
  VEQ::TimedPose2DSeq m_goal;
  RTC::OutPort<VEQ::TimedPose2DSeq> m_goalOut;
  VEQ::TimedPoseVel2DSeq m_path;
  RTC::InPort<VEQ::TimedPoseVel2DSeq> m_pathIn;
  RTC::TimedString m_message;
  RTC::InPort<RTC::TimedString> m_messageIn;
};

}  // namespace e2e
}  // namespace itinerix

#endif  // ITINERIX_BENCH_E2E_RIG_PEERPORTS_H
