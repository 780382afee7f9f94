// The example maps show what their README says they show.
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
  ASSERT_EQ(result.status, PlanStatus::Planned);
  EXPECT_EQ(idsOf(result.route), (std::vector<int>{1, 2, 6, 7, 5}));
  EXPECT_TRUE(samePoints(result.waypoints, {Vec2(2, 12), Vec2(4, 12), Vec2(10, 23), Vec2(40, 23), Vec2(44, 12)}));
}

TEST(OfficeMapTest, EmptyHallIsCrossedStraight) {
  ZUV::TimedAreaInfo map = loadMapFile(kMaps + "/office.json");
  setPopulation(map, kHall, 0);
  const PlanResult result = planWithDefaults(map, Vec2(2, 12), Vec2(44, 12));
  ASSERT_EQ(result.status, PlanStatus::Planned);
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
  ASSERT_EQ(result.status, PlanStatus::Planned);
  EXPECT_EQ(idsOf(result.route), (std::vector<int>{11, 100, 12, 101, 13, 102, 14, 203, 24, 213, 34, 223, 44}));
  // The crossing at x = 28 is a computed chord intersection, one ulp below 1.
  EXPECT_TRUE(samePoints(result.waypoints, {Vec2(0, 0), Vec2(22, 0), Vec2(28, 0.9999999999999998), Vec2(29, 2),
                                            Vec2(29, 22), Vec2(30, 30)}));
}

}  // namespace
}  // namespace itinerix
