// Point location, route search and the whole planning branch, production
// against the retained literal planner, on generated grid maps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <type_traits>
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

// Every benchmark checks what it computed before its time counts: a route
// across the map, and where the reference runs, the same answer from both
// planners (SkipWithError otherwise).

// The other planner of the pair, to compare with.
template <class Planner>
struct Other;
template <>
struct Other<RoutePlanner> {
  using Type = reference::RoutePlanner;
};
template <>
struct Other<reference::RoutePlanner> {
  using Type = RoutePlanner;
};

template <class Planner>
constexpr bool isReference() {
  return std::is_same<Planner, reference::RoutePlanner>::value;
}

std::vector<int> idsOf(const std::vector<Area>& route) {
  std::vector<int> ids;
  for (const Area& area : route) ids.push_back(area.getId());
  return ids;
}

// The reference plans with types of its own.
std::vector<int> idsOf(const std::vector<reference::Area>& route) {
  std::vector<int> ids;
  for (const reference::Area& area : route) ids.push_back(area.id);
  return ids;
}

template <class A, class B>
bool sameWaypoints(const std::vector<A>& a, const std::vector<B>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](A p, B q) {
           return p.x == q.x && p.y == q.y;
         });
}

PlanResult planWith(const RoutePlanner& planner, Vec2 start, Vec2 goal) {
  return planRoute(planner, start, goal, 0, kSafetyRadius, kVelocity);
}

reference::Plan planWith(const reference::RoutePlanner& planner, Vec2 start, Vec2 goal) {
  return reference::planRoute(planner, start, goal, 0, kSafetyRadius, kVelocity);
}

template <class Planner>
void locate(benchmark::State& state) {
  const ZUV::TimedAreaInfo& reply = gridReply(static_cast<int>(state.range(0)));
  const Planner planner(areasFromReply(reply), kVelocity, kConstB);
  const std::vector<Vec2> points = queryPoints(reply, 1024);
  // A few points against the other planner: the reference takes
  // milliseconds per point on the largest map.
  const typename Other<Planner>::Type other(areasFromReply(reply), kVelocity, kConstB);
  for (std::size_t k = 0; k < points.size(); k += 64) {
    if (planner.getAreaIndex(points[k]) != other.getAreaIndex(points[k])) {
      state.SkipWithError("production and reference locate a point in different areas");
      return;
    }
  }
  if (planner.getAreaIndex(firstCellCentre(reply)) < 0) {
    state.SkipWithError("the first cell's centre is in no area");
    return;
  }
  std::size_t k = 0;
  std::size_t inside = 0;
  for (auto _ : state) {
    const int index = planner.getAreaIndex(points[k++ & 1023]);
    inside += index >= 0 ? 1 : 0;
    benchmark::DoNotOptimize(index);
  }
  state.counters["inside"] =
      benchmark::Counter(static_cast<double>(inside), benchmark::Counter::kAvgIterations);
}

template <class Planner>
void search(benchmark::State& state) {
  const ZUV::TimedAreaInfo& reply = gridReply(static_cast<int>(state.range(0)));
  const Planner planner(areasFromReply(reply), kVelocity, kConstB);
  const Vec2 start = firstCellCentre(reply);
  const Vec2 goal = lastCellCentre(reply);
  const std::vector<int> ids = idsOf(planner.searchRoute(start, goal));
  if (ids.empty()) {
    state.SkipWithError("no route across the map");
    return;
  }
  if (isReference<Planner>()) {
    const RoutePlanner production(areasFromReply(reply), kVelocity, kConstB);
    if (idsOf(production.searchRoute(start, goal)) != ids) {
      state.SkipWithError("production and reference find different routes");
      return;
    }
  }
  for (auto _ : state) {
    const auto route = planner.searchRoute(start, goal);
    benchmark::DoNotOptimize(route.data());
  }
  state.counters["route"] = static_cast<double>(ids.size());
}

// Reply conversion, planner construction and the planning branch, as one cycle.
template <class Planner>
void branch(benchmark::State& state) {
  const ZUV::TimedAreaInfo& reply = gridReply(static_cast<int>(state.range(0)));
  const Vec2 start = firstCellCentre(reply);
  const Vec2 goal = lastCellCentre(reply);
  const auto checked = planWith(Planner(areasFromReply(reply), kVelocity, kConstB), start, goal);
  if (checked.status != PlanStatus::Planned || checked.path.empty()) {
    state.SkipWithError("the branch planned no path");
    return;
  }
  if (isReference<Planner>()) {
    const PlanResult expected =
        planWith(RoutePlanner(areasFromReply(reply), kVelocity, kConstB), start, goal);
    if (idsOf(expected.route) != idsOf(checked.route) ||
        !sameWaypoints(expected.waypoints, checked.waypoints)) {
      state.SkipWithError("production and reference plan different paths");
      return;
    }
  }
  for (auto _ : state) {
    const Planner planner(areasFromReply(reply), kVelocity, kConstB);
    const auto result = planWith(planner, start, goal);
    benchmark::DoNotOptimize(result.path.data());
  }
  state.counters["route"] = static_cast<double>(checked.route.size());
  state.counters["waypoints"] = static_cast<double>(checked.waypoints.size());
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
