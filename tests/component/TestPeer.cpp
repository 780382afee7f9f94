#include "TestPeer.h"

#include <mutex>
#include <stdexcept>

namespace itinerix::test {
namespace {

// One key and its value per line, as the profile reads.
// clang-format off
const char* test_peer_profile[] = {
    "implementation_id", "ItinerixTestPeer",
    "type_name", "ItinerixTestPeer",
    "description", "Peer of Itinerix in the tests",
    "version", "1.0.0",
    "vendor", "Itinerix project",
    "category", "Test",
    "activity_type", "PERIODIC",
    "kind", "DataFlowComponent",
    "max_instance", "0",
    "language", "C++",
    "lang_type", "compile",
    ""};
// clang-format on

}  // namespace

TestPeer::TestPeer(RTC::Manager* manager)
    : RTC::DataFlowComponentBase(manager),
      m_startOut("start", m_start),
      m_goalOut("goal", m_goal),
      m_pathIn("path", m_path),
      m_messageIn("message", m_message),
      m_servicePort("AreaInfoService") {}

RTC::ReturnCode_t TestPeer::onInitialize() {
  addOutPort("start", m_startOut);
  addOutPort("goal", m_goalOut);
  addInPort("path", m_pathIn);
  addInPort("message", m_messageIn);
  m_servicePort.registerProvider("AreaInfoService", "ZUV::AreaInfoService", m_service);
  addPort(m_servicePort);
  return RTC::RTC_OK;
}

void TestPeer::sendStart(Pose pose) {
  m_start.data.position.x = pose.x;
  m_start.data.position.y = pose.y;
  m_start.data.heading = pose.heading;
  m_startOut.write();
}

void TestPeer::sendGoals(const std::vector<Pose>& goals) {
  m_goal.data.length(static_cast<CORBA::ULong>(goals.size()));
  for (CORBA::ULong k = 0; k < m_goal.data.length(); ++k) {
    m_goal.data[k].position.x = goals[k].x;
    m_goal.data[k].position.y = goals[k].y;
    m_goal.data[k].heading = goals[k].heading;
  }
  m_goalOut.write();
}

void TestPeer::takeOutputs(std::vector<VEQ::TimedPoseVel2DSeq>& paths,
                           std::vector<RTC::TimedString>& messages) {
  while (!m_messageIn.isEmpty()) {
    m_messageIn.read();
    messages.push_back(m_message);
  }
  while (!m_pathIn.isEmpty()) {
    m_pathIn.read();
    paths.push_back(m_path);
  }
}

TestPeer* createTestPeer(RTC::Manager& manager) {
  static std::once_flag registered;
  std::call_once(registered, [&manager] {
    coil::Properties profile(test_peer_profile);
    manager.registerFactory(profile, RTC::Create<TestPeer>, RTC::Delete<TestPeer>);
  });
  RTC::RTObject_impl* peer = manager.createComponent("ItinerixTestPeer");
  if (peer == nullptr) throw std::runtime_error("the test peer could not be created");
  return dynamic_cast<TestPeer*>(peer);
}

}  // namespace itinerix::test
