// The area-map server killed, hung or stalled under a running ItinerixComp:
// the component never crashes, ends the cycle with the exception logged and
// the ERROR state, answers that cycle's goal with the empty path and
// "Itinerix:FAILED", and plans again from the
// next samples once the server is back and the component reset and
// activated. A blocked cycle never blocks deactivation, exit() or SIGTERM.
#include <signal.h>
#include <sys/wait.h>

#include <thread>

#include "Figures.h"
#include "Fixture.h"
#include "support/CaseName.h"

namespace itinerix::fault {
namespace {

using itinerix::test::operator<<;

class MapServerFault : public ComponentFault {
 protected:
  // Plans once and waits for its status.
  void planOnce(std::size_t statusesSoFar) {
    requestPlan();
    ASSERT_TRUE(m_peer->waitForMessages(statusesSoFar + 1, Seconds(20)));
    EXPECT_EQ(m_peer->messages().back(), "Itinerix:SUCCESS");
  }

  // After a failed cycle: a goal it had was answered with the empty path and
  // the failure, the process lives, and reset + activate + fresh samples plan
  // again. Returns the seconds from the reset to the new plan's status.
  double expectRecovery(std::size_t statusesBefore, bool goalInFailedCycle = true) {
    if (goalInFailedCycle) {
      EXPECT_TRUE(m_peer->waitForMessages(statusesBefore + 1, Seconds(20)));
      EXPECT_EQ(m_peer->messages().back(), "Itinerix:FAILED");
      EXPECT_TRUE(!m_peer->paths().empty() && m_peer->paths().back().data.length() == 0u);
    } else {
      m_peer->collect();
      const std::vector<std::string>& messages = m_peer->messages();
      EXPECT_TRUE(messages.size() == statusesBefore ||
                  (messages.size() == statusesBefore + 1 && messages.back() == "Itinerix:FAILED"))
          << "the failed cycle published " << messages.back();
    }
    statusesBefore = m_peer->messages().size();
    EXPECT_TRUE(m_itinerix->process().running());
    const Stopwatch recovery;
    EXPECT_EQ(m_itinerix->ec()->reset_component(m_itinerix->rtc()), RTC::RTC_OK);
    EXPECT_TRUE(m_itinerix->waitForState(RTC::INACTIVE_STATE, Seconds(10)));
    activate();
    planOnce(statusesBefore);
    return recovery.seconds();
  }
};

TEST_F(MapServerFault, KilledBetweenCyclesFailsTheNextCycleAndRecoversAfterReset) {
  start("serve");
  activate();
  planOnce(0);

  m_server->kill();
  const Stopwatch toError;
  requestPlan();
  ASSERT_TRUE(m_itinerix->waitForState(RTC::ERROR_STATE, Seconds(20)));
  figure("killed between cycles: samples to ERROR (s)", std::to_string(toError.seconds()));
  // The existence query to the dead process raised; the layer logged it.
  EXPECT_TRUE(m_itinerix->process().waitForError("ERROR: Itinerix0: onExecute threw ", Seconds(5)))
      << m_itinerix->process().error();

  m_server->start();
  // The first cycle after the kill fails whether the samples have reached it
  // or not.
  figure("killed between cycles: reset to plan (s)", std::to_string(expectRecovery(1, false)));
}

TEST_F(MapServerFault, KilledInTheMiddleOfGetAreaInfoFailsTheCycleAndRecoversAfterReset) {
  start("stall");
  activate();
  requestPlan();
  ASSERT_TRUE(m_server->waitForCall(1, Seconds(20)));
  m_server->kill();
  const Stopwatch toError;
  ASSERT_TRUE(m_itinerix->waitForState(RTC::ERROR_STATE, Seconds(20)));
  figure("killed mid-call: kill to ERROR (s)", std::to_string(toError.seconds()));
  EXPECT_TRUE(m_itinerix->process().waitForError("ERROR: Itinerix0: onExecute threw COMM_FAILURE",
                                                 Seconds(5)))
      << m_itinerix->process().error();
  // The cycle had logged its start line, then the call failed.
  EXPECT_NE(m_itinerix->process().error().find("Compute Global Path from ( 5, 5 ) to ( 15, 15 )."),
            std::string::npos);

  m_server->start("serve");
  figure("killed mid-call: reset to plan (s)", std::to_string(expectRecovery(0)));
}

// A tool disconnects the service port while the cycle waits in
// getAreaInfo: the reference the call runs on must outlive the call.
TEST_F(MapServerFault, ServiceDisconnectedDuringGetAreaInfoNeitherCrashesNorHangs) {
  start("stall");
  activate();
  requestPlan();
  ASSERT_TRUE(m_server->waitForCall(1, Seconds(20)));
  RTC::PortService_ptr service = m_itinerix->port("AreaInfoService");
  EXPECT_EQ(service->disconnect_all(), RTC::RTC_OK);
  // The stalled call answers after 3 s; the cycle then ends one way or the
  // other (published, or the exception and ERROR).
  std::this_thread::sleep_for(std::chrono::seconds(4));
  ChildProcess& process = m_itinerix->process();
  ASSERT_TRUE(process.running()) << process.error();
  EXPECT_EQ(process.error().find("AddressSanitizer"), std::string::npos) << process.error();

  ASSERT_FALSE(connectService(service, m_server->ior()).empty());
  if (m_itinerix->state() == RTC::ERROR_STATE) {
    EXPECT_EQ(m_itinerix->ec()->reset_component(m_itinerix->rtc()), RTC::RTC_OK);
    ASSERT_TRUE(m_itinerix->waitForState(RTC::INACTIVE_STATE, Seconds(10)));
    activate();
  }
  m_peer->collect();
  const std::size_t before = m_peer->messages().size();
  requestPlan();
  ASSERT_TRUE(m_peer->waitForMessages(before + 1, Seconds(20)));
  EXPECT_EQ(m_peer->messages().back(), "Itinerix:SUCCESS");
}

// The shipped rtc.conf's client call timeout ends a cycle stuck in a call
// to a server that accepted it and never answers.
TEST_F(MapServerFault, HungServerEndsTheCycleAtTheShippedCallTimeout) {
  start("hang");
  activate();
  requestPlan();
  ASSERT_TRUE(m_server->waitForCall(1, Seconds(20)));
  const Stopwatch toError;
  // The shipped timeout is 5 s; a wait of twice that tells it from any longer one.
  ASSERT_TRUE(m_itinerix->waitForState(RTC::ERROR_STATE, Seconds(10)));
  figure("hung server: call to ERROR with the shipped timeout (s)",
         std::to_string(toError.seconds()));
  EXPECT_TRUE(m_itinerix->process().waitForError(
      "ERROR: Itinerix0: onExecute threw TIMEOUT (TIMEOUT_CallTimedOutOnClient", Seconds(5)))
      << m_itinerix->process().error();

  m_server->kill();
  m_server->start("serve");
  figure("hung server: reset to plan (s)", std::to_string(expectRecovery(0)));
}

// Without any call timeout the cycle blocks for ever; each way out must
// still end the process within a bound.
enum class WayOut { DeactivateThenSigterm, Exit, Sigterm };

struct WayOutCase {
  const char* name;
  WayOut way;
};

class BlockedCycleShutdown : public MapServerFault,
                             public testing::WithParamInterface<WayOutCase> {};

TEST_P(BlockedCycleShutdown, EndsTheProcessWithinBoundedTime) {
  // The shipped settings less the call timeout.
  start("hang", {"corba.args:-ORBgiopMaxMsgSize 67108864"});
  activate();
  requestPlan();
  ASSERT_TRUE(m_server->waitForCall(1, Seconds(20)));
  // The cycle is now blocked inside getAreaInfo.
  ChildProcess& process = m_itinerix->process();
  const Stopwatch toEnd;
  switch (GetParam().way) {
    case WayOut::DeactivateThenSigterm: {
      // Our ORB gives up after 10 s if the call itself hangs.
      RTC::ReturnCode_t code = RTC::RTC_OK;
      EXPECT_NO_THROW(code = m_itinerix->ec()->deactivate_component(m_itinerix->rtc()));
      figure("blocked cycle: deactivate_component returned",
             std::to_string(code) + " after " + std::to_string(toEnd.seconds()) + " s");
      process.signal(SIGTERM);
      break;
    }
    case WayOut::Exit:
      EXPECT_NO_THROW(m_itinerix->rtc()->exit());
      break;
    case WayOut::Sigterm:
      process.signal(SIGTERM);
      break;
  }
  const int status = process.waitExit(Seconds(20));
  figure(std::string("blocked cycle: ") + GetParam().name + " to process end (s)",
         std::to_string(toEnd.seconds()));
  expectCleanExit(process, status);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BlockedCycleShutdown,
    testing::Values(WayOutCase{"DeactivateThenSigterm", WayOut::DeactivateThenSigterm},
                    WayOutCase{"Exit", WayOut::Exit}, WayOutCase{"Sigterm", WayOut::Sigterm}),
    itinerix::test::CaseName());

}  // namespace
}  // namespace itinerix::fault
