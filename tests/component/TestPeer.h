// The peer component of the tests: it drives Itinerix's inputs, collects its
// outputs and provides the area-map service, as the robot's other
// components would.
#ifndef ITINERIX_TESTS_COMPONENT_TESTPEER_H
#define ITINERIX_TESTS_COMPONENT_TESTPEER_H

#include <rtm/CorbaPort.h>
#include <rtm/DataFlowComponentBase.h>
#include <rtm/Manager.h>

#include "FakeAreaInfoService.h"
#include "support/PeerPorts.h"

namespace itinerix::test {

// PeerPorts and the service port "AreaInfoService" providing
// FakeAreaInfoService. The servant is reachable only while the peer is
// active.
class TestPeer : public RTC::DataFlowComponentBase {
 public:
  explicit TestPeer(RTC::Manager* manager);

  RTC::ReturnCode_t onInitialize() override;

  PeerPorts& ports() { return m_ports; }
  FakeAreaInfoService& service() { return m_service; }

 private:
  PeerPorts m_ports;
  RTC::CorbaPort m_servicePort;
  FakeAreaInfoService m_service;
};

// Registers the peer's factory on first use and creates one instance.
TestPeer* createTestPeer(RTC::Manager& manager);

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_COMPONENT_TESTPEER_H
