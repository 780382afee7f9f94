// Point location, route search and the whole planning branch, production
// against the retained literal planner, on generated grid maps.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "BenchMaps.h"
#include "ReferencePlanRoute.h"
#include "ReferenceRoutePlanner.h"
#include "component/AreasFromReply.h"
#include "path/PlanRoute.h"
#include "planner/RoutePlanner.h"

namespace itinerix {
namespace bench {
namespace {

template <class Planner>
void locate(benchmark::State& state) {
  const ZUV::TimedAreaInfo& reply = gridReply(static_cast<int>(state.range(0)));
  const Planner planner(areasFromReply(reply), kVelocity, kConstB);
  const std::vector<Vec2> points = queryPoints(reply, 1024);
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(planner.getAreaIndex(points[k++ & 1023]));
  }
}

template <class Planner>
void search(benchmark::State& state) {
  const ZUV::TimedAreaInfo& reply = gridReply(static_cast<int>(state.range(0)));
  const Planner planner(areasFromReply(reply), kVelocity, kConstB);
  const Vec2 start = firstCellCentre(reply);
  const Vec2 goal = lastCellCentre(reply);
  std::size_t length = 0;
  for (auto _ : state) {
    const std::vector<Area> route = planner.searchRoute(start, goal);
    length = route.size();
    benchmark::DoNotOptimize(route.data());
  }
  state.counters["route"] = static_cast<double>(length);
}

PlanResult planWith(const RoutePlanner& planner, Vec2 start, Vec2 goal) {
  return planRoute(planner, start, goal, 0, kSafetyRadius, kVelocity);
}

PlanResult planWith(const reference::RoutePlanner& planner, Vec2 start, Vec2 goal) {
  return reference::planRoute(planner, start, goal, 0, kSafetyRadius, kVelocity);
}

// Reply conversion, planner construction and the planning branch, as one cycle.
template <class Planner>
void branch(benchmark::State& state) {
  const ZUV::TimedAreaInfo& reply = gridReply(static_cast<int>(state.range(0)));
  const Vec2 start = firstCellCentre(reply);
  const Vec2 goal = lastCellCentre(reply);
  std::size_t waypoints = 0;
  for (auto _ : state) {
    const Planner planner(areasFromReply(reply), kVelocity, kConstB);
    const PlanResult result = planWith(planner, start, goal);
    waypoints = result.waypoints.size();
    benchmark::DoNotOptimize(result.path.data());
  }
  state.counters["waypoints"] = static_cast<double>(waypoints);
}

// The literal planner is quadratic in the map: it stops at 10,000 areas for
// search and branch (about a second per search there).
void productionSizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
}
void referenceSizes(benchmark::internal::Benchmark* b) { b->Arg(100)->Arg(1000)->Arg(10000); }

BENCHMARK_TEMPLATE(locate, RoutePlanner)->Name("Locate/production")->Apply(productionSizes);
BENCHMARK_TEMPLATE(locate, reference::RoutePlanner)
    ->Name("Locate/reference")
    ->Apply(productionSizes);
BENCHMARK_TEMPLATE(search, RoutePlanner)
    ->Name("Search/production")
    ->Apply(productionSizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(search, reference::RoutePlanner)
    ->Name("Search/reference")
    ->Apply(referenceSizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(branch, RoutePlanner)
    ->Name("Branch/production")
    ->Apply(productionSizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(branch, reference::RoutePlanner)
    ->Name("Branch/reference")
    ->Apply(referenceSizes)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
}  // namespace itinerix

BENCHMARK_MAIN();
