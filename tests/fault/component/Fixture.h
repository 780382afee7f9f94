// The usual set-up of a component-level fault test: naming service, map
// server, ItinerixComp, and the test's peer ports connected to all of the
// component's ports.
#ifndef ITINERIX_TESTS_FAULT_COMPONENT_FIXTURE_H
#define ITINERIX_TESTS_FAULT_COMPONENT_FIXTURE_H

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "Peer.h"
#include "Rig.h"

namespace itinerix::fault {

// The map is a 2 x 2 grid of 10 x 10 cells; these points lie in the lower
// left and the upper right cell.
constexpr double kStartX = 5;
constexpr double kStartY = 5;
constexpr double kGoalX = 15;
constexpr double kGoalY = 15;

// A process that ended as it should: status 0 and no sanitizer report
// (a leak report also makes the status non-zero).
inline void expectCleanExit(ChildProcess& process, int status) {
  const std::string error = process.error();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (status == -1          ? std::string("still running; killed")
          : WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                : "status " + std::to_string(WEXITSTATUS(status)))
      << "\n"
      << error;
  for (const char* report : {"LeakSanitizer", "AddressSanitizer", "runtime error:"}) {
    EXPECT_EQ(error.find(report), std::string::npos) << error;
  }
}

class ComponentFault : public testing::Test {
 protected:
  // ItinerixComp ends as an operator ends it, so that every test also checks
  // the clean exit, and the leak checker runs in it in sanitizer builds.
  void TearDown() override {
    if (!m_itinerix) return;
    ChildProcess& process = m_itinerix->process();
    process.signal(SIGTERM);
    expectCleanExit(process, process.waitExit(Seconds(20)));
  }

  // map: empty for the 2 x 2 grid, or a hostile map of the fuzz suite.
  void start(const std::string& serverMode, const std::vector<std::string>& overrides = {},
             const std::string& map = "") {
    m_server = std::make_unique<MapServer>(m_dir, serverMode, map);
    m_itinerix = std::make_unique<ItinerixProcess>(m_dir, m_names, overrides);
    m_peer = std::make_unique<Peer>();
    m_peer->connectData(*m_itinerix);
    ASSERT_FALSE(connectService(m_itinerix->port("AreaInfoService"), m_server->ior()).empty());
  }

  void activate() {
    ASSERT_EQ(m_itinerix->ec()->activate_component(m_itinerix->rtc()), RTC::RTC_OK);
    ASSERT_TRUE(m_itinerix->waitForState(RTC::ACTIVE_STATE, Seconds(10)));
  }

  // Start and goal: after an activation both are needed before a plan.
  void requestPlan(double heading = 0.5) {
    ASSERT_TRUE(m_peer->sendStart(startSample(kStartX, kStartY)));
    ASSERT_TRUE(m_peer->sendGoal(goalSample(kGoalX, kGoalY, heading)));
  }

  TempDir m_dir;
  NameServer m_names{m_dir};
  std::unique_ptr<MapServer> m_server;
  std::unique_ptr<ItinerixProcess> m_itinerix;
  std::unique_ptr<Peer> m_peer;
};

}  // namespace itinerix::fault

#endif  // ITINERIX_TESTS_FAULT_COMPONENT_FIXTURE_H
