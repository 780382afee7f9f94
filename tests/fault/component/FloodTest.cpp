// A flood of goal samples pushed into ItinerixComp as fast as a peer can
// (synchronous puts, one after the other): the component's memory stays
// bounded by its buffer policy, nothing crashes, the newest sample is the
// one planned last, and no published path mixes two samples.
// ITINERIX_FLOOD_SAMPLES sets the count (default 100,000).
#include <atomic>
#include <cstdlib>
#include <thread>

#include "Figures.h"
#include "Fixture.h"

namespace itinerix::fault {
namespace {

// Goal n lies in the upper right cell and carries the heading n, so the
// sample a path was planned for can be told from its goal pose alone.
struct FloodGoal {
  double x;
  double y;
  double heading;
};

FloodGoal floodGoal(int n) {
  return FloodGoal{10.5 + (n % 1000) * 0.009, 10.5 + (n / 1000) * 0.09, static_cast<double>(n)};
}

int floodCount() {
  const char* text = std::getenv("ITINERIX_FLOOD_SAMPLES");
  return text && *text ? std::atoi(text) : 100000;
}

class RssSampler {
 public:
  explicit RssSampler(ChildProcess& process)
      : m_thread([this, &process] {
          while (!m_stop) {
            const long rss = process.rssKiB();
            if (rss > m_peak) m_peak = rss;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~RssSampler() { stop(); }
  long stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    return m_peak;
  }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<long> m_peak{0};
  std::thread m_thread;
};

class GoalFlood : public ComponentFault {};

TEST_F(GoalFlood, MemoryStaysBoundedAndTheNewestSampleIsPlannedUntorn) {
  const int count = floodCount();
  start("serve");
  activate();
  ASSERT_TRUE(m_peer->sendStart(startSample(kStartX, kStartY)));
  const long rssBefore = m_itinerix->process().rssKiB();
  RssSampler sampler(m_itinerix->process());
  const Stopwatch flood;
  int accepted = 0;
  for (int n = 1; n <= count; ++n) {
    const FloodGoal g = floodGoal(n);
    if (m_peer->sendGoal(goalSample(g.x, g.y, g.heading))) ++accepted;
  }
  const double floodSeconds = flood.seconds();

  // The last plan is the one of the newest sample.
  const bool newestPlanned = eventually(
      [&] {
        m_peer->collect();
        const auto& paths = m_peer->paths();
        return !paths.empty() && paths.back().data.length() > 0 &&
               paths.back().data[paths.back().data.length() - 1].pose.heading == count;
      },
      Seconds(30));
  const long rssPeak = sampler.stop();
  const long rssAfter = m_itinerix->process().rssKiB();
  EXPECT_TRUE(newestPlanned);
  EXPECT_TRUE(m_itinerix->process().running());
  EXPECT_EQ(m_itinerix->state(), RTC::ACTIVE_STATE);

  std::size_t torn = 0;
  for (const VEQ::TimedPoseVel2DSeq& path : m_peer->paths()) {
    ASSERT_GT(path.data.length(), 0u);
    const RTC::Pose2D& goal = path.data[path.data.length() - 1].pose;
    const int n = static_cast<int>(goal.heading);
    const FloodGoal expected = floodGoal(n);
    if (n < 1 || n > count || goal.heading != n || goal.position.x != expected.x ||
        goal.position.y != expected.y) {
      ++torn;
    }
  }
  EXPECT_EQ(torn, 0u);
  std::size_t failures = 0;
  for (const std::string& m : m_peer->messages()) failures += m != "Itinerix:SUCCESS";
  EXPECT_EQ(failures, 0u);

  figure("flood: samples pushed / accepted",
         std::to_string(count) + " / " + std::to_string(accepted));
  figure("flood: push time (s)", std::to_string(floodSeconds));
  figure("flood: paths planned", std::to_string(m_peer->paths().size()));
  figure("flood: component RSS before / peak / after (KiB)", std::to_string(rssBefore) + " / " +
                                                                 std::to_string(rssPeak) + " / " +
                                                                 std::to_string(rssAfter));
  // The default receive buffer is a ring of 8 samples.
  if (kRssIsMeaningful) {
    EXPECT_LT(rssPeak - rssBefore, 32 * 1024);
  }
}

}  // namespace
}  // namespace itinerix::fault
