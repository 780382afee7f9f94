// The example maps show what their README says they show.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapFile.h"
#include "MapWarnings.h"
#include "component/AreasFromReply.h"
#include "path/PlanRoute.h"
#include "planner/RoutePlanner.h"

namespace itinerix {
namespace {

const std::string kMaps = ITINERIX_EXAMPLE_MAPS;

std::vector<int> idsOf(const std::vector<Area>& route) {
  std::vector<int> ids;
  for (const Area& area : route) {
    ids.push_back(area.getId());
  }
  return ids;
}

bool samePoints(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y) {
      return false;
    }
  }
  return true;
}

bool insideSomeArea(const std::vector<Area>& areas, Vec2 p) {
  for (const Area& area : areas) {
    if (area.contains(p)) {
      return true;
    }
  }
  return false;
}

double distanceToSegment(Vec2 p, const Line2& segment) {
  const double t = std::max(0.0, std::min(1.0, (segment.direction.dot(Vec2(p.x - segment.base.x,
                                                                          p.y - segment.base.y))) /
                                                   segment.direction.dot(segment.direction)));
  return std::hypot(segment.base.x + t * segment.direction.x - p.x,
                    segment.base.y + t * segment.direction.y - p.y);
}

// What a planned route must be, whatever the numbers: a chain of linked areas
// from the start's area to the goal's; a path from start to goal whose
// interior waypoints lie on borders the route crosses, at least the safety
// radius (1) from their ends; and legs that stay inside the route's areas.
void expectSoundRoute(const PlanResult& result, Vec2 start, Vec2 goal) {
  ASSERT_EQ(result.status, PlanStatus::Planned);
  ASSERT_GE(result.route.size(), 2u);
  EXPECT_TRUE(result.route.front().contains(start));
  EXPECT_TRUE(result.route.back().contains(goal));
  for (std::size_t k = 0; k + 1 < result.route.size(); ++k) {
    EXPECT_TRUE(result.route[k].hasBorder(result.route[k + 1].getId())) << k;
  }
  const std::vector<Vec2>& w = result.waypoints;
  ASSERT_GE(w.size(), 2u);
  EXPECT_TRUE(samePoints({w.front(), w.back()}, {start, goal}));
  for (std::size_t k = 1; k + 1 < w.size(); ++k) {
    bool onACrossedBorder = false;
    for (const Line2& border : result.borders) {
      const Vec2 end = border.reversed().base;
      onACrossedBorder = onACrossedBorder ||
                         (distanceToSegment(w[k], border) <= 1e-12 &&
                          std::hypot(w[k].x - border.base.x, w[k].y - border.base.y) >= 1 - 1e-12 &&
                          std::hypot(w[k].x - end.x, w[k].y - end.y) >= 1 - 1e-12);
    }
    EXPECT_TRUE(onACrossedBorder) << "waypoint " << k << " (" << w[k].x << ", " << w[k].y << ")";
  }
  for (std::size_t k = 0; k + 1 < w.size(); ++k) {
    for (int step = 1; step < 64; ++step) {
      const double t = step / 64.0;
      const Vec2 p(w[k].x + t * (w[k + 1].x - w[k].x), w[k].y + t * (w[k + 1].y - w[k].y));
      EXPECT_TRUE(insideSomeArea(result.route, p)) << "leg " << k << " at (" << p.x << ", " << p.y << ")";
    }
  }
}

PlanResult planWithDefaults(const ZUV::TimedAreaInfo& map, Vec2 start, Vec2 goal) {
  const RoutePlanner planner(areasFromReply(map), 0.5, 0.341);
  return planRoute(planner, start, goal, 0.0, 1.0, 0.5);
}

void setPopulation(ZUV::TimedAreaInfo& map, CORBA::Long id, CORBA::Long population) {
  for (CORBA::ULong i = 0; i < map.data.length(); ++i) {
    if (map.data[i].id == id) {
      map.data[i].population = population;
    }
  }
}

constexpr int kHall = 3;

TEST(OfficeMapTest, HasTwentyAreasAndNoWarnings) {
  const ZUV::TimedAreaInfo map = loadMapFile(kMaps + "/office.json");
  EXPECT_EQ(map.data.length(), 20u);
  EXPECT_EQ(mapWarnings(map), std::vector<std::string>());
}

// The crowd in the hall (200 persons on 192 m^2) makes the search take the
// north corridor from the lobby to the kitchen.
TEST(OfficeMapTest, CrowdedHallSendsTheRobotThroughTheNorthCorridor) {
  const PlanResult result = planWithDefaults(loadMapFile(kMaps + "/office.json"), Vec2(2, 12), Vec2(44, 12));
  expectSoundRoute(result, Vec2(2, 12), Vec2(44, 12));
  EXPECT_EQ(idsOf(result.route), (std::vector<int>{1, 2, 6, 7, 5}));
}

TEST(OfficeMapTest, EmptyHallIsCrossedStraight) {
  ZUV::TimedAreaInfo map = loadMapFile(kMaps + "/office.json");
  setPopulation(map, kHall, 0);
  const PlanResult result = planWithDefaults(map, Vec2(2, 12), Vec2(44, 12));
  expectSoundRoute(result, Vec2(2, 12), Vec2(44, 12));
  EXPECT_EQ(idsOf(result.route), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(samePoints(result.waypoints, {Vec2(2, 12), Vec2(44, 12)}));
}

// Where the detour starts to win, as the README states it.
TEST(OfficeMapTest, DetourWinsFromTwentyFourPersonsInTheHall) {
  ZUV::TimedAreaInfo map = loadMapFile(kMaps + "/office.json");
  setPopulation(map, kHall, 23);
  EXPECT_EQ(idsOf(planWithDefaults(map, Vec2(2, 12), Vec2(44, 12)).route), (std::vector<int>{1, 2, 3, 4, 5}));
  setPopulation(map, kHall, 24);
  EXPECT_EQ(idsOf(planWithDefaults(map, Vec2(2, 12), Vec2(44, 12)).route), (std::vector<int>{1, 2, 6, 7, 5}));
}

TEST(CorridorGridMapTest, OnlyTheJammedSegmentIsWarnedAbout) {
  const ZUV::TimedAreaInfo map = loadMapFile(kMaps + "/corridor-grid.json");
  EXPECT_EQ(map.data.length(), 40u);
  EXPECT_EQ(mapWarnings(map),
            std::vector<std::string>{"area 20 (id 111): density 1.66667 (population 40 on 24) leaves the speed "
                                     "-0.0683333 under the default parameters; no neighbour is entered from it"});
}

TEST(CorridorGridMapTest, CornerToCornerRunsAlongTheSouthAndEastEdges) {
  const PlanResult result = planWithDefaults(loadMapFile(kMaps + "/corridor-grid.json"), Vec2(0, 0), Vec2(30, 30));
  expectSoundRoute(result, Vec2(0, 0), Vec2(30, 30));
  // South row: junctions and corridors within y <= 2; east column: x >= 28.
  for (const Area& area : result.route) {
    bool south = true;
    bool east = true;
    for (const Vec2& corner : area.vertices) {
      south = south && corner.y <= 2;
      east = east && corner.x >= 28;
    }
    EXPECT_TRUE(south || east) << "area " << area.getId();
  }
  // Seven junctions, each corridor between two of them: 13 areas.
  EXPECT_EQ(result.route.size(), 13u);
}

}  // namespace
}  // namespace itinerix
