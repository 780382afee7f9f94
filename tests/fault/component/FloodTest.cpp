// A flood of goal samples pushed into ItinerixComp as fast as a peer can
// (synchronous puts, one after the other), first while the component cannot
// plan (no service: the samples pile up in its buffers), then while it
// plans: its memory stays bounded by its buffer policy, nothing crashes,
// the newest sample is the one planned last, and every published path runs
// whole from the start to one sample's goal. ITINERIX_FLOOD_SAMPLES sets the
// count (default 100,000).
#include <atomic>
#include <cstdlib>
#include <thread>

#include "Figures.h"
#include "Fixture.h"
#include "support/StderrCapture.h"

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

// The goal a path was planned for, or 0 when the path is not one of the
// flood's whole: every pose on the 20 x 20 map, the last one goal n exactly,
// standing still.
int floodGoalOf(const VEQ::TimedPoseVel2DSeq& path, int count) {
  const CORBA::ULong length = path.data.length();
  if (length == 0) return 0;
  for (CORBA::ULong i = 0; i < length; ++i) {
    const RTC::Point2D& p = path.data[i].pose.position;
    if (!(p.x >= 0 && p.x <= 20 && p.y >= 0 && p.y <= 20)) return 0;
  }
  const RTC::PoseVel2D& last = path.data[length - 1];
  const int n = static_cast<int>(last.pose.heading);
  if (n < 1 || n > count || last.pose.heading != n) return 0;
  const FloodGoal expected = floodGoal(n);
  const bool whole = last.pose.position.x == expected.x && last.pose.position.y == expected.y &&
                     last.velocities.vx == 0 && last.velocities.vy == 0 && last.velocities.va == 0;
  return whole ? n : 0;
}

constexpr const char* kNotConnected = "Service port is not conected with service provider.";

class GoalFlood : public ComponentFault {
 protected:
  // Pushes goals first..last; the number the component accepted.
  int flood(int first, int last) {
    int accepted = 0;
    for (int n = first; n <= last; ++n) {
      const FloodGoal g = floodGoal(n);
      if (m_peer->sendGoal(goalSample(g.x, g.y, g.heading))) ++accepted;
    }
    return accepted;
  }
};

TEST_F(GoalFlood, SamplesPileUpBoundedWhileNothingPlansAndEveryPathIsWhole) {
  const int count = floodCount();
  const int half = count / 2;
  start("serve");
  activate();
  ASSERT_TRUE(m_peer->sendStart(startSample(kStartX, kStartY)));
  RTC::PortService_ptr service = m_itinerix->port("AreaInfoService");

  // No service: every cycle returns before it reads, so the samples stay in
  // the component's receive buffers.
  ASSERT_EQ(service->disconnect_all(), RTC::RTC_OK);
  // A cycle that passed its service check before the disconnect may still
  // read and plan; two lines more come from a cycle that began after it.
  const auto unconnectedCycles = [&] {
    return itinerix::test::occurrences(m_itinerix->process().error(), kNotConnected);
  };
  const int linesBefore = unconnectedCycles();
  ASSERT_TRUE(eventually([&] { return unconnectedCycles() >= linesBefore + 2; }, Seconds(10)));
  m_peer->collect();
  const std::size_t plannedBefore = m_peer->paths().size();
  ASSERT_EQ(m_peer->messages().size(), plannedBefore);
  const long rssBefore = m_itinerix->process().rssKiB();
  RssSampler piling(m_itinerix->process());
  const Stopwatch pileTime;
  const int pileAccepted = flood(1, half);
  const double pileSeconds = pileTime.seconds();
  const long pilePeak = piling.stop();
  m_peer->collect();
  EXPECT_EQ(m_peer->paths().size(), plannedBefore);
  EXPECT_EQ(m_peer->messages().size(), plannedBefore);

  // Connected again, the next cycle takes the newest sample and plans once.
  ASSERT_FALSE(connectService(service, m_server->ior()).empty());
  ASSERT_TRUE(m_peer->waitForMessages(plannedBefore + 1, Seconds(20)))
      << m_itinerix->process().error();
  ASSERT_EQ(m_peer->paths().size(), plannedBefore + 1);
  EXPECT_EQ(floodGoalOf(m_peer->paths().back(), count), half);

  // Planning meanwhile: each cycle reads what has come since the last one.
  RssSampler planning(m_itinerix->process());
  const int flowAccepted = flood(half + 1, count);
  const bool newestPlanned = eventually(
      [&] {
        m_peer->collect();
        const auto& paths = m_peer->paths();
        return !paths.empty() && floodGoalOf(paths.back(), count) == count;
      },
      Seconds(20));
  const long planningPeak = planning.stop();
  EXPECT_TRUE(newestPlanned);
  // Each plan sends its path, then its status.
  EXPECT_TRUE(eventually(
      [&] {
        m_peer->collect();
        return m_peer->messages().size() == m_peer->paths().size();
      },
      Seconds(10)))
      << m_peer->messages().size() << " statuses, " << m_peer->paths().size() << " paths";
  EXPECT_EQ(m_itinerix->state(), RTC::ACTIVE_STATE);

  // Every path runs from the start to one flood goal, later goals later.
  int previous = 0;
  std::size_t broken = 0;
  for (const VEQ::TimedPoseVel2DSeq& path : m_peer->paths()) {
    const int n = floodGoalOf(path, count);
    broken += n <= previous;
    previous = n > previous ? n : previous;
  }
  EXPECT_EQ(broken, 0u);
  std::size_t failures = 0;
  for (const std::string& m : m_peer->messages()) failures += m != "Itinerix:SUCCESS";
  EXPECT_EQ(failures, 0u);

  figure("flood: samples pushed / accepted while nothing plans",
         std::to_string(half) + " / " + std::to_string(pileAccepted));
  figure("flood: samples pushed / accepted while planning",
         std::to_string(count - half) + " / " + std::to_string(flowAccepted));
  figure("flood: push time while nothing plans (s)", std::to_string(pileSeconds));
  figure("flood: paths planned", std::to_string(m_peer->paths().size()));
  figure("flood: component RSS before / peak piling / peak planning (KiB)",
         std::to_string(rssBefore) + " / " + std::to_string(pilePeak) + " / " +
             std::to_string(planningPeak));
  // The default receive buffer is a ring of 8 samples: a buffer that kept
  // every sample would hold megabytes by now.
  if (kRssIsMeaningful) {
    EXPECT_LT(pilePeak - rssBefore, 1024);
    EXPECT_LT(planningPeak - rssBefore, 2 * 1024);
  }
}

}  // namespace
}  // namespace itinerix::fault
