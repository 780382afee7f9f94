// The ports with which the robot's other components face Itinerix: "start"
// and "goal" (out), "path" and "message" (in), with the operations a test
// or benchmark drives them by. The send and take operations are for one
// thread.
#ifndef ITINERIX_TESTS_SUPPORT_PEERPORTS_H
#define ITINERIX_TESTS_SUPPORT_PEERPORTS_H

// clang-format off
#include <rtm/idl/BasicDataTypeSkel.h>
#include "VEQ.hh"
#include <rtm/InPort.h>
#include <rtm/OutPort.h>
#include <rtm/RTObject.h>
// clang-format on

#include <string>
#include <vector>

namespace itinerix::test {

struct Pose {
  double x = 0;
  double y = 0;
  double heading = 0;
};

class PeerPorts {
 public:
  PeerPorts();
  PeerPorts(const PeerPorts&) = delete;
  PeerPorts& operator=(const PeerPorts&) = delete;

  // Registers the four ports with their owner (from its onInitialize).
  void addTo(RTC::RTObject_impl& owner);

  RTC::OutPort<VEQ::TimedPose2D>& startOut() { return m_startOut; }
  RTC::OutPort<VEQ::TimedPose2DSeq>& goalOut() { return m_goalOut; }
  RTC::InPort<VEQ::TimedPoseVel2DSeq>& pathIn() { return m_pathIn; }
  RTC::InPort<RTC::TimedString>& messageIn() { return m_messageIn; }

  // The write's result: false when a connection refused the sample.
  bool sendStart(Pose pose);
  bool sendGoals(const std::vector<Pose>& goals);
  // Moves every sample that arrived since the last call into the lists,
  // status first: the component writes the path before the status, so
  // every status seen here has its path already in the buffer.
  void takeOutputs(std::vector<VEQ::TimedPoseVel2DSeq>& paths,
                   std::vector<RTC::TimedString>& messages);
  // The newest sample of the reader, older ones dropped; call only when it
  // isNew().
  const VEQ::TimedPoseVel2DSeq& takeNewestPath();
  std::string takeNewestMessage();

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

// The ports without an owner component, as a tool's ports are: ready on
// construction, shut down on destruction.
class OwnerlessPeerPorts : public PeerPorts {
 public:
  OwnerlessPeerPorts();
  ~OwnerlessPeerPorts();
};

// Connects a port of this process to a remote data port, push over
// corba_cdr with subscription "flush" (a write returns once the remote
// buffer holds the sample). std::runtime_error when refused.
void connectLocalPort(RTC::PortBase& local, RTC::PortService_ptr remote, const std::string& name);

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_PEERPORTS_H
