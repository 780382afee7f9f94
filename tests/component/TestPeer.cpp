/*
 * Brings up the peer component: createTestPeer registers its factory and asks the manager for an
 * instance, and the manager runs onInitialize on it, which adds the data ports and the service
 * port.
 */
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
    : RTC::DataFlowComponentBase(manager), m_servicePort("AreaInfoService") {}

RTC::ReturnCode_t TestPeer::onInitialize() {
  m_ports.addTo(*this);
  // The provider is registered before the port is added, so the port already offers the service
  // when it becomes visible on the component.
  m_servicePort.registerProvider("AreaInfoService", "ZUV::AreaInfoService", m_service);
  addPort(m_servicePort);
  return RTC::RTC_OK;
}

TestPeer* createTestPeer(RTC::Manager& manager) {
  // The flag is shared by the whole process, so the factory goes only to the manager of the first
  // call.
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
