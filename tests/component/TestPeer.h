// The peer component of the tests: it drives Itinerix's inputs, collects its
// outputs and provides the area-map service, as the robot's other
// components would.
#ifndef ITINERIX_TESTS_COMPONENT_TESTPEER_H
#define ITINERIX_TESTS_COMPONENT_TESTPEER_H

#include <rtm/CorbaPort.h>
#include <rtm/DataFlowComponentBase.h>
#include <rtm/DataInPort.h>
#include <rtm/DataOutPort.h>
#include <rtm/Manager.h>
#include <rtm/idl/BasicDataTypeSkel.h>

#include <string>
#include <vector>

#include "FakeAreaInfoService.h"
#include "VEQ.hh"

namespace itinerix::test {

struct Pose {
  double x = 0;
  double y = 0;
  double heading = 0;
};

// Ports "start", "goal" (out), "path", "message" (in) and the service port
// "AreaInfoService" providing FakeAreaInfoService. The send and take
// operations are for the test thread; the servant is reachable only while
// the peer is active.
class TestPeer : public RTC::DataFlowComponentBase {
 public:
  explicit TestPeer(RTC::Manager* manager);

  RTC::ReturnCode_t onInitialize() override;

  void sendStart(Pose pose);
  void sendGoals(const std::vector<Pose>& goals);
  // Moves every sample that arrived since the last call into the lists,
  // status first: the component writes the path before the status, so
  // every status seen here has its path already in the buffer.
  void takeOutputs(std::vector<VEQ::TimedPoseVel2DSeq>& paths,
                   std::vector<RTC::TimedString>& messages);

  FakeAreaInfoService& service() { return m_service; }

 private:
  VEQ::TimedPose2D m_start;
  RTC::OutPort<VEQ::TimedPose2D> m_startOut;
  VEQ::TimedPose2DSeq m_goal;
  RTC::OutPort<VEQ::TimedPose2DSeq> m_goalOut;
  VEQ::TimedPoseVel2DSeq m_path;
  RTC::InPort<VEQ::TimedPoseVel2DSeq> m_pathIn;
  RTC::TimedString m_message;
  RTC::InPort<RTC::TimedString> m_messageIn;
  RTC::CorbaPort m_servicePort;
  FakeAreaInfoService m_service;
};

// Registers the peer's factory on first use and creates one instance.
TestPeer* createTestPeer(RTC::Manager& manager);

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_COMPONENT_TESTPEER_H
