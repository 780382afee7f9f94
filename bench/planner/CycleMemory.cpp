// Peak heap use of one planning cycle on a 100,000-area map against the size
// of the area-map reply, counted by replacing the global allocator.
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "BenchMaps.h"
#include "component/AreaReplyReader.h"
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

  // Cycles as the component runs them: each reply is read straight from its
  // encoding against the kept planner's areas. A cycle that is sent the same
  // map, or new populations only, holds the planner and one record; one that
  // is sent a changed outline moves the equal areas over, releases the
  // planner and builds the rest.
  cdrMemoryStream encoded;
  reply >>= encoded;
  ZUV::TimedAreaInfo crowded = reply;
  crowded.data[crowded.data.length() / 2].population += 1;
  cdrMemoryStream encodedCrowded;
  crowded >>= encodedCrowded;
  ZUV::TimedAreaInfo moved = reply;
  moved.data[moved.data.length() / 2].vertexes[0].x += 0.001;
  cdrMemoryStream encodedMoved;
  moved >>= encodedMoved;

  const long long base = g_live.load();
  AreaReplyReader reader;
  PlannerCache cache;
  std::size_t waypoints = 0;
  const auto cycle = [&](cdrMemoryStream& body) {
    resetPeak();
    body.rewindInputPtr();
    std::vector<Area> areas;
    const RoutePlanner& planner =
        reader.read(body, cache, areas)
            ? cache.replace(std::move(areas), bench::kVelocity, bench::kConstB)
            : cache.keptFor(bench::kVelocity, bench::kConstB);
    const PlanResult result =
        planRoute(planner, start, goal, 0, bench::kSafetyRadius, bench::kVelocity);
    waypoints = result.waypoints.size();
    return g_peak.load() - base;
  };
  std::printf("areas %d  reply %.1f MB encoded, %.1f MB as a TimedAreaInfo\n", areaCount,
              encoded.bufSize() / 1e6, replyBytes / 1e6);
  const auto print = [&](const char* what, long long peak) {
    std::printf("%-24s cycle peak %5.1f MB  %.2f x encoded reply  waypoints %zu\n", what,
                peak / 1e6, static_cast<double>(peak) / encoded.bufSize(), waypoints);
  };
  print("first map:", cycle(encoded));
  print("same map again:", cycle(encoded));
  print("one population changed:", cycle(encodedCrowded));
  print("one corner moved:", cycle(encodedMoved));
  return 0;
}
