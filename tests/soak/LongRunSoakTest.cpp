// A long unattended run, on demand: ITINERIX_SOAK_SECONDS=<seconds> (skipped
// when unset). ItinerixComp plans continuously while its map server is
// killed and restarted every 50 plans (reset and activation bring it back)
// and a goal connection is renewed every 20 plans. The process must live to
// the end, recover every time, and keep its resident memory flat.
#include <cstdlib>

#include "Figures.h"
#include "Fixture.h"

namespace itinerix::fault {
namespace {

double soakSeconds() {
  const char* text = std::getenv("ITINERIX_SOAK_SECONDS");
  return text && *text ? std::atof(text) : 0;
}

class LongRun : public ComponentFault {
 protected:
  void recoverAfterServerRestart() {
    m_server->kill();
    // The next cycle's existence check fails at once.
    ASSERT_TRUE(m_itinerix->waitForState(RTC::ERROR_STATE, Seconds(20)));
    m_server->start();
    ASSERT_EQ(m_itinerix->ec()->reset_component(m_itinerix->rtc()), RTC::RTC_OK);
    ASSERT_TRUE(m_itinerix->waitForState(RTC::INACTIVE_STATE, Seconds(10)));
    activate();
  }
};

TEST_F(LongRun, PlansRecoversAndKeepsItsMemoryFlat) {
  const double seconds = soakSeconds();
  if (seconds <= 0) GTEST_SKIP() << "set ITINERIX_SOAK_SECONDS to run";
  start("serve");
  activate();
  VEQ::TimedPose2DSeq extraGoal;
  RTC::OutPort<VEQ::TimedPose2DSeq> extra("soakGoal", extraGoal);
  RTC::PortService_ptr goalPort = m_itinerix->port("goal");

  const Stopwatch clock;
  long rssWarm = 0;
  long rssMax = 0;
  int plans = 0;
  int recoveries = 0;
  int renewals = 0;
  while (clock.seconds() < seconds) {
    const std::size_t before = m_peer->messages().size();
    requestPlan(plans);
    ASSERT_TRUE(m_peer->waitForMessages(before + 1, Seconds(20))) << "plan " << plans;
    ASSERT_EQ(m_peer->messages().back(), "Itinerix:SUCCESS");
    ++plans;
    if (plans % 50 == 0) {
      recoverAfterServerRestart();
      ++recoveries;
    }
    if (plans % 20 == 0) {
      const std::string id = connectData(extra.getPortRef(), goalPort, "TimedPose2DSeq");
      ASSERT_FALSE(id.empty());
      goalPort->disconnect(id.c_str());
      ++renewals;
    }
    const long rss = m_itinerix->process().rssKiB();
    if (plans == 100) rssWarm = rss;
    if (rss > rssMax) rssMax = rss;
  }
  const long rssEnd = m_itinerix->process().rssKiB();
  extra.shutdownPort();
  EXPECT_TRUE(m_itinerix->process().running());
  figure("soak: seconds / plans / server restarts / connection renewals",
         std::to_string(clock.seconds()) + " / " + std::to_string(plans) + " / " +
             std::to_string(recoveries) + " / " + std::to_string(renewals));
  figure("soak: component RSS after 100 plans / max / end (KiB)",
         std::to_string(rssWarm) + " / " + std::to_string(rssMax) + " / " + std::to_string(rssEnd));
  if (kRssIsMeaningful && rssWarm > 0) {
    EXPECT_LT(rssEnd - rssWarm, 8 * 1024);
  }
}

}  // namespace
}  // namespace itinerix::fault
