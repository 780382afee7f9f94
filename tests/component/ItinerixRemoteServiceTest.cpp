// Itinerix against an area-map server in another process: the failures that
// only a real remote call shows. This binary's ORB accepts messages of at
// most 1 MiB and gives up on a call after 1 s (ITINERIX_TEST_CORBA_ARGS).
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "ItinerixFixture.h"
#include "ToolCalls.h"

namespace itinerix::test {
namespace {

class ItinerixRemoteService : public ItinerixFixture {
 protected:
  // Starts the server and connects Itinerix's service port to it.
  void startServer(int areas, const char* mode) {
    m_server = std::make_unique<ChildProcess>(
        std::vector<std::string>{FAKE_MAP_SERVER_PATH, std::to_string(areas), mode},
        STDOUT_FILENO);
    ASSERT_TRUE(m_server->readUntil("\n", std::chrono::seconds(10)));
    const std::string& out = m_server->text();
    connectServiceTo(out.substr(0, out.find('\n')));
  }

  // Plans from cell 1 to cell 4 of the server's 2 x 2 grid of 10 x 10 cells
  // and waits for the component to fall into the error state.
  void planIntoError() {
    sendStart(5, 5);
    sendGoals({{15, 15, 0}});
    ASSERT_TRUE(waitUntil([&] { return stateOf(itinerix()) == RTC::ERROR_STATE; }));
    collect();
    EXPECT_TRUE(m_statuses.empty());
    EXPECT_TRUE(m_paths.empty());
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

TEST_F(ItinerixRemoteService, TooLargeReplyIsLoggedAsAMessageSizeFailure) {
  // About 1.2 MB of reply.
  startServer(5000, "serve");
  planIntoError();
  const std::string log = m_stderr->sinceMark();
  EXPECT_NE(log.find("MARSHAL"), std::string::npos) << log;
  EXPECT_NE(log.find("MessageSizeExceedLimit"), std::string::npos) << log;
}

TEST_F(ItinerixRemoteService, HungServerEndsTheCycleAtTheCallTimeout) {
  startServer(4, "hang");
  planIntoError();
  const std::string log = m_stderr->sinceMark();
  EXPECT_NE(log.find("TRANSIENT"), std::string::npos) << log;
  // The stuck server holds nothing of the component: it can still be
  // deactivated and reset.
  ASSERT_TRUE(reset(itinerix()));
}

TEST_F(ItinerixRemoteService, VanishedServerFailsTheExistenceQuery) {
  startServer(4, "serve");
  sendStart(5, 5);
  sendGoals({{15, 15, 0}});
  ASSERT_TRUE(waitForStatuses(1));
  ASSERT_NE(m_server->terminate(SIGKILL, std::chrono::seconds(10)), -1);
  m_stderr->mark();
  sendStart(6, 6);
  ASSERT_TRUE(waitUntil([&] { return stateOf(itinerix()) == RTC::ERROR_STATE; }));
  collect();
  EXPECT_EQ(m_statuses.size(), 1U);
  // The query raised before the cycle logged anything of its own.
  const std::string log = m_stderr->sinceMark();
  EXPECT_EQ(log.find("Compute Global Path"), std::string::npos) << log;
  EXPECT_TRUE(log.find("TRANSIENT") != std::string::npos ||
              log.find("COMM_FAILURE") != std::string::npos)
      << log;
}

}  // namespace
}  // namespace itinerix::test
