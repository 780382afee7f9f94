// The peer ports a fault test drives ItinerixComp with, in the test process:
// OutPorts "start" and "goal", InPorts "path" and "message", and tool-style
// connections to the component's ports (including its service port, wired
// to an area-map server's reference as a connecting tool would).
#ifndef ITINERIX_TESTS_FAULT_SUPPORT_PEER_H
#define ITINERIX_TESTS_FAULT_SUPPORT_PEER_H

// clang-format off
#include <rtm/idl/BasicDataTypeSkel.h>
#include "VEQ.hh"
#include <rtm/InPort.h>
#include <rtm/OutPort.h>
// clang-format on

#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"

namespace itinerix::fault {

class ItinerixProcess;

using Props = std::vector<std::pair<std::string, std::string>>;

// A flush (synchronous) data connection between the two ports, connect()
// called on `first`; the connector id, or empty when refused.
std::string connectData(RTC::PortService_ptr first, RTC::PortService_ptr second,
                        const char* dataType, const Props& extra = {});
// Connects the component's service port to the server reference; the id.
std::string connectService(RTC::PortService_ptr servicePort, const std::string& ior);
CORBA::ULong connectorCount(RTC::PortService_ptr port);

VEQ::TimedPose2D startSample(double x, double y);
VEQ::TimedPose2DSeq goalSample(double x, double y, double heading);

class Peer {
 public:
  Peer();
  ~Peer();

  // Connects all four data ports to the component's.
  void connectData(const ItinerixProcess& itinerix);

  bool sendStart(const VEQ::TimedPose2D& sample) {
    return m_startOut.write(const_cast<VEQ::TimedPose2D&>(sample));
  }
  bool sendGoal(const VEQ::TimedPose2DSeq& sample) {
    return m_goalOut.write(const_cast<VEQ::TimedPose2DSeq&>(sample));
  }

  // Collects what arrived since the last call.
  void collect();
  const std::vector<VEQ::TimedPoseVel2DSeq>& paths() const { return m_paths; }
  const std::vector<std::string>& messages() const { return m_messages; }
  // Collects until `count` statuses in total have arrived, or bound passes.
  bool waitForMessages(std::size_t count, Seconds bound);

  RTC::OutPort<VEQ::TimedPose2D>& startOut() { return m_startOut; }
  RTC::OutPort<VEQ::TimedPose2DSeq>& goalOut() { return m_goalOut; }
  RTC::InPort<VEQ::TimedPoseVel2DSeq>& pathIn() { return m_pathIn; }

 private:
  VEQ::TimedPose2D m_start;
  RTC::OutPort<VEQ::TimedPose2D> m_startOut;
  VEQ::TimedPose2DSeq m_goal;
  RTC::OutPort<VEQ::TimedPose2DSeq> m_goalOut;
  VEQ::TimedPoseVel2DSeq m_path;
  RTC::InPort<VEQ::TimedPoseVel2DSeq> m_pathIn;
  RTC::TimedString m_message;
  RTC::InPort<RTC::TimedString> m_messageIn;
  std::vector<VEQ::TimedPoseVel2DSeq> m_paths;
  std::vector<std::string> m_messages;
};

}  // namespace itinerix::fault

#endif  // ITINERIX_TESTS_FAULT_SUPPORT_PEER_H
