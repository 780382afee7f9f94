// Peak heap use of one planning cycle on a 100,000-area map against the size
// of the area-map reply, counted by replacing the global allocator.
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "BenchMaps.h"
#include "component/AreasFromReply.h"
#include "component/PlannerCache.h"
#include "path/PlanRoute.h"
#include "planner/RoutePlanner.h"

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void* allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  const long long live = g_live += static_cast<long long>(malloc_usable_size(p));
  long long peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return p;
}

void release(void* p) {
  if (p != nullptr) {
    g_live -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
  }
}

long long resetPeak() {
  g_peak = g_live.load();
  return g_live.load();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

int main(int argc, char** argv) {
  using namespace itinerix;
  const int areaCount = argc > 1 ? std::atoi(argv[1]) : 100000;
  const ZUV::TimedAreaInfo& reply = bench::gridReply(areaCount);
  const Vec2 start = bench::firstCellCentre(reply);
  const Vec2 goal = bench::lastCellCentre(reply);

  // The reply's own heap footprint: what a deep copy of it allocates.
  long long before = resetPeak();
  long long replyBytes = 0;
  {
    const ZUV::TimedAreaInfo copy = reply;
    replyBytes = g_live.load() - before;
  }

  // One cycle as the component runs it: the fetched reply lives until it is
  // converted, then the planner and the branch run on the areas alone.
  before = resetPeak();
  std::size_t waypoints = 0;
  {
    std::vector<Area> areas;
    {
      const ZUV::TimedAreaInfo fetched = reply;
      areas = areasFromReply(fetched);
    }
    const RoutePlanner planner(std::move(areas), bench::kVelocity, bench::kConstB);
    const PlanResult result =
        planRoute(planner, start, goal, 0, bench::kSafetyRadius, bench::kVelocity);
    waypoints = result.waypoints.size();
  }
  const long long peakBytes = g_peak.load() - before;
  std::printf("areas %d  reply %.1f MB  cycle peak %.1f MB  ratio %.2f  waypoints %zu\n", areaCount,
              replyBytes / 1e6, peakBytes / 1e6,
              static_cast<double>(peakBytes) / static_cast<double>(replyBytes), waypoints);

  // The component keeps its planner between cycles: a cycle that is sent
  // the same map holds that planner and the new reply at once.
  const long long base = g_live.load();
  PlannerCache cache;
  {
    const ZUV::TimedAreaInfo fetched = reply;
    cache.plannerFor(fetched, bench::kVelocity, bench::kConstB);
  }
  resetPeak();
  {
    const ZUV::TimedAreaInfo fetched = reply;
    const RoutePlanner& planner = cache.plannerFor(fetched, bench::kVelocity, bench::kConstB);
    const PlanResult result =
        planRoute(planner, start, goal, 0, bench::kSafetyRadius, bench::kVelocity);
    waypoints = result.waypoints.size();
  }
  const long long samePeak = g_peak.load() - base;
  std::printf("same map again, planner kept: cycle peak %.1f MB  ratio %.2f  waypoints %zu\n",
              samePeak / 1e6, static_cast<double>(samePeak) / static_cast<double>(replyBytes),
              waypoints);
  return 0;
}
