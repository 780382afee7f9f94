// One Itinerix component hosted by the test process's manager, wired to a
// TestPeer as a tool would wire them: start/goal from the peer, path/message
// to the peer, the service port to the peer's area-map service. Standard
// error is captured for the whole test.
#ifndef ITINERIX_TESTS_COMPONENT_ITINERIXFIXTURE_H
#define ITINERIX_TESTS_COMPONENT_ITINERIXFIXTURE_H

#include <gtest/gtest.h>
#include <rtm/Manager.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestPeer.h"
#include "VEQ.hh"
#include "support/Polling.h"
#include "support/StderrCapture.h"

namespace itinerix::test {

// The manager of this test process, started on first use: loopback
// endpoint, no naming service, a 100 Hz execution context.
RTC::Manager& testManager();

class ItinerixFixture : public ::testing::Test {
 protected:
  // componentArgs: the createComponent argument for Itinerix.
  explicit ItinerixFixture(std::string componentArgs = "Itinerix")
      : m_componentArgs(std::move(componentArgs)) {}

  void SetUp() override;
  // Brings the hosted Itinerix into the active state.
  virtual bool activateItinerix();
  void TearDown() override;

  RTC::RTObject_ptr itinerix() const { return m_itinerix; }
  RTC::RTObject_ptr peer() const { return m_peerRef; }
  FakeAreaInfoService& service() { return m_peer->service(); }

  void sendStart(double x, double y) { m_peer->ports().sendStart({x, y, 0}); }
  void sendGoals(const std::vector<Pose>& goals) { m_peer->ports().sendGoals(goals); }

  void connectService();
  void disconnectService();
  // Replaces the peer's service by the object that ior names.
  void connectServiceTo(const std::string& ior);

  // Waits until at least n statuses have arrived in total; false on timeout.
  bool waitForStatuses(std::size_t n);
  // Waits until a cycle that began after this call has ended, seen through
  // the existence queries on the peer's service (each cycle makes one or two).
  bool waitForQuietCycle();
  // The same while the service is unavailable: each cycle writes one line.
  bool waitForLoggedCycles(const std::string& line, int cycles);
  // Waits until standard error since the last mark holds one of the texts.
  bool waitForLog(const std::vector<std::string>& texts);
  // Collects what has arrived.
  void collect();

  std::unique_ptr<StderrCapture> m_stderr;
  std::vector<VEQ::TimedPoseVel2DSeq> m_paths;
  std::vector<RTC::TimedString> m_statuses;

 private:
  const std::string m_componentArgs;
  RTC::RTObject_impl* m_component = nullptr;
  RTC::RTObject_ptr m_itinerix = RTC::RTObject::_nil();
  TestPeer* m_peer = nullptr;
  RTC::RTObject_ptr m_peerRef = RTC::RTObject::_nil();
  std::string m_serviceConnector;
};

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_COMPONENT_ITINERIXFIXTURE_H
