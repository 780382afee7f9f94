// Itinerix against an area-map server in another process: the failures that
// only a real remote call shows. This binary's ORB accepts messages of at
// most 1 MiB and gives up on a call after 1 s (ITINERIX_TEST_CORBA_ARGS).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>

#include "ItinerixFixture.h"
#include "ToolCalls.h"
#include "support/ChildProcess.h"

namespace itinerix::test {
namespace {

class ItinerixRemoteService : public ItinerixFixture {
 protected:
  // Starts the server; its IOR, empty when it never printed one.
  std::string launchServer(int areas, const char* mode) {
    ChildLaunch launch;
    launch.args = {FAKE_MAP_SERVER_PATH, std::to_string(areas), mode};
    launch.captured = Captured::kOutput;
    m_server = std::make_unique<ChildProcess>(launch);
    if (!m_server->waitForLog("\n", std::chrono::seconds(10))) return "";
    const std::string& out = m_server->log();
    return out.substr(0, out.find('\n'));
  }

  // Starts the server and connects Itinerix's service port to it alone.
  void startServer(int areas, const char* mode) {
    const std::string ior = launchServer(areas, mode);
    ASSERT_FALSE(ior.empty());
    connectServiceTo(ior);
  }

  // Plans from cell 1 to cell 4 of the server's 2 x 2 grid of 10 x 10 cells
  // and waits for the component to fall into the error state, having told
  // the robot that the goal failed.
  void planIntoError() {
    sendStart(5, 5);
    sendGoals({{15, 15, 0}});
    ASSERT_TRUE(waitUntil([&] { return stateOf(itinerix()) == RTC::ERROR_STATE; }));
    collect();
    ASSERT_EQ(m_statuses.size(), 1U);
    EXPECT_STREQ(m_statuses[0].data, "Itinerix:FAILED");
    ASSERT_EQ(m_paths.size(), 1U);
    EXPECT_EQ(m_paths[0].data.length(), 0U);
  }

  std::unique_ptr<ChildProcess> m_server;
};

TEST_F(ItinerixRemoteService, PlansThroughTheRemoteMap) {
  startServer(4, "serve");
  sendStart(5, 5);
  sendGoals({{15, 15, 0}});
  ASSERT_TRUE(waitForStatuses(1));
  EXPECT_STREQ(m_statuses[0].data, "Itinerix:SUCCESS");
}

TEST_F(ItinerixRemoteService, ASecondServerServesOnWhenTheFirstIsDisconnected) {
  const std::string ior = launchServer(4, "serve");
  ASSERT_FALSE(ior.empty());
  const RTC::PortService_var port = findPort(itinerix(), "AreaInfoService");
  ASSERT_FALSE(connectConsumer(port.in(), "ZUV::AreaInfoService", "AreaInfoService", ior).empty());
  disconnectService();  // the first: the peer's own service
  sendStart(5, 5);
  sendGoals({{15, 15, 0}});
  ASSERT_TRUE(waitForStatuses(1));
  EXPECT_STREQ(m_statuses[0].data, "Itinerix:SUCCESS");
  EXPECT_EQ(stateOf(itinerix()), RTC::ACTIVE_STATE);
  EXPECT_EQ(m_stderr->sinceMark().find("not conected"), std::string::npos) << m_stderr->sinceMark();
}

TEST_F(ItinerixRemoteService, TooLargeReplyIsLoggedAsAMessageSizeFailure) {
  // About 1.2 MB of reply.
  startServer(5000, "serve");
  planIntoError();
  // The middleware logs the exception that ended the cycle, with omniORB's
  // minor code and the setting that decides the limit.
  EXPECT_TRUE(waitForLog({"MARSHAL (MARSHAL_MessageSizeExceedLimit"})) << m_stderr->sinceMark();
  EXPECT_NE(m_stderr->sinceMark().find("-ORBgiopMaxMsgSize"), std::string::npos)
      << m_stderr->sinceMark();
}

TEST_F(ItinerixRemoteService, HungServerEndsTheCycleAtTheCallTimeout) {
  startServer(4, "hang");
  planIntoError();
  EXPECT_TRUE(waitForLog({"TIMEOUT (TIMEOUT_CallTimedOutOnClient"})) << m_stderr->sinceMark();
  // The stuck server holds nothing of the component: it can still be
  // deactivated and reset.
  ASSERT_TRUE(reset(itinerix()));
}

TEST_F(ItinerixRemoteService, VanishedServerFailsTheExistenceQuery) {
  startServer(4, "serve");
  sendStart(5, 5);
  sendGoals({{15, 15, 0}});
  ASSERT_TRUE(waitForStatuses(1));
  m_stderr->mark();
  ASSERT_NE(m_server->terminate(SIGKILL, std::chrono::seconds(10)), -1);
  // Every cycle asks whether the provider exists, new input or not; the
  // question now raises instead of answering.
  ASSERT_TRUE(waitUntil([&] { return stateOf(itinerix()) == RTC::ERROR_STATE; }));
  EXPECT_TRUE(waitForLog({"TRANSIENT", "COMM_FAILURE"})) << m_stderr->sinceMark();
  EXPECT_EQ(m_stderr->sinceMark().find("Compute Global Path"), std::string::npos);
  collect();
  EXPECT_EQ(m_statuses.size(), 1U);
}

}  // namespace
}  // namespace itinerix::test
