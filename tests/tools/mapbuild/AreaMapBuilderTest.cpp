/*
 * Checks the area map builder on floor plans written as GeoJSON text, which build() parses and
 * converts. One group of plans is judged by properties: FreeSpace reads the same text again and
 * says with its own crossing test where areas must and must not lie, and routes are planned
 * between the free points found. Single tests pin exact links, corners and populations of small
 * plans. The last two suites feed awkward plans, which must still give a map free of warnings, and
 * invalid ones, which must give one exact message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AreaMapBuilder.h"
#include "FloorPlanCases.h"
#include "GeoJsonExport.h"
#include "MapFile.h"
#include "MapWarnings.h"
#include "RingSurface.h"
#include "component/AreasFromReply.h"
#include "geometry/Polygon2.h"
#include "path/PlanRoute.h"
#include "planner/RoutePlanner.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

using test::collection;
using test::doorFeature;
using test::polygonFeature;
using test::rectangleRing;

// Corners of pieces cut from these plans (corners of 90 degrees or more,
// pillars clear of the walls) stay at or above this; rooms and pillars drawn
// with right angles mostly come out as rectangles.
constexpr double kLeastCornerDegrees = 45;

// The name "plan.geojson" given to the parser and the builder is the prefix that the expected
// error messages below start with.
ZUV::TimedAreaInfo build(const std::string& text, Connect connect = Connect::Shared,
                         double snap = 0.001) {
  BuildOptions options;
  options.connect = connect;
  options.snap = snap;
  return buildAreaMap(parseFloorPlanText(text, "plan.geojson"), options, "plan.geojson");
}

std::vector<Vec2> cornersOf(const ZUV::AreaInfo& area) {
  std::vector<Vec2> corners;
  for (CORBA::ULong j = 0; j < area.vertexes.length(); ++j) {
    corners.emplace_back(area.vertexes[j].x, area.vertexes[j].y);
  }
  return corners;
}

// Projects p on the line through a and b and clamps the parameter t to the segment. For p (5, 3),
// a (0, 0), b (4, 0), t is 20 / 16 = 1.25, clamped to 1, so the distance is measured to b: about
// 3.16. The ends must differ, as their squared distance is the divisor.
double distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double t =
      std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

double distanceToRing(Vec2 p, const std::vector<Vec2>& ring) {
  double least = INFINITY;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    // The modulo joins the last corner to the first, so the ring need not repeat its first corner.
    // An empty ring leaves the distance infinite.
    least = std::min(least, distanceToSegment(p, ring[i], ring[(i + 1) % ring.size()]));
  }
  return least;
}

// Even-odd crossing test, independent of the builder.
bool insideRing(Vec2 p, const Ring& ring) {
  bool inside = false;
  // j trails i by one corner and starts at the last one, which covers the closing edge first.
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Vec2 a = ring[i];
    const Vec2 b = ring[j];
    // An edge counts when exactly one end lies above p.y and it crosses that height to the right
    // of p. Horizontal edges thus drop out before the division, and a corner at p's height is not
    // counted twice by edges passing through it. In the square 0..4, p (1, 2) is left of the edge
    // at x = 4 but not of the one at x = 0: one crossing, inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

// The reference the built map is held against: the parsed plan, before any snapping or cutting by
// the builder.
struct FreeSpace {
  explicit FreeSpace(const std::string& text) : plan(parseFloorPlanText(text, "plan.geojson")) {}

  bool contains(Vec2 p) const {
    for (const Region& region : plan.regions) {
      for (const FloorPolygon& polygon : region.polygons) {
        // Holes are tested only against their own polygon, so a point in one polygon's hole still
        // counts as free when another polygon covers it.
        if (insideRing(p, polygon.outline) &&
            std::none_of(polygon.holes.begin(), polygon.holes.end(),
                         [&](const Ring& h) { return insideRing(p, h); })) {
          return true;
        }
      }
    }
    return false;
  }

  // Takes in hole rings and the borders between adjoining regions as well as outer walls, since a
  // point on a shared border could belong to either side.
  double distanceToBoundary(Vec2 p) const {
    double least = INFINITY;
    for (const Region& region : plan.regions) {
      for (const FloorPolygon& polygon : region.polygons) {
        least = std::min(least, distanceToRing(p, polygon.outline));
        for (const Ring& hole : polygon.holes) {
          least = std::min(least, distanceToRing(p, hole));
        }
      }
    }
    return least;
  }

  // The total that the populations of the built areas must add up to, however the regions are cut.
  long population() const {
    long sum = 0;
    for (const Region& region : plan.regions) {
      sum += region.population;
    }
    return sum;
  }

  FloorPlan plan;
};

// Sample points on a grid offset from round coordinates, away from every
// area's outline and every ring, where "inside" is not a question.
std::vector<Vec2> samplePoints(const FreeSpace& space, const std::vector<Polygon2>& areas) {
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const Region& region : space.plan.regions) {
    for (const FloorPolygon& polygon : region.polygons) {
      // Outlines alone give the bounding box, because the holes of a valid polygon lie inside its
      // outline.
      for (const Vec2& p : polygon.outline) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
      }
    }
  }
  const int steps = 120;
  std::vector<Vec2> samples;
  // Two extra rows and columns on each side fall outside the bounding box, so the map is also
  // checked for areas that spill over the plan. That makes 124 x 124 candidates before filtering.
  for (int i = -2; i < steps + 2; ++i) {
    for (int j = -2; j < steps + 2; ++j) {
      // The fractions keep the grid off round coordinates, where walls and cuts tend to lie. In a
      // plan 12 wide starting at 0 the step is 0.1, so column 0 samples x = 0.03719 rather than
      // the wall itself.
      const Vec2 p(minX + (i + 0.3719) * (maxX - minX) / steps,
                   minY + (j + 0.6133) * (maxY - minY) / steps);
      // Checks the outlines of the built areas too, as the builder's cuts run through free space
      // where the plan has no ring. A point on such a cut could count for both neighbours or for
      // neither.
      const bool nearOutline = std::any_of(areas.begin(), areas.end(), [&](const Polygon2& a) {
        return distanceToRing(p, a.vertices) < 1e-6;
      });
      if (!nearOutline && space.distanceToBoundary(p) > 1e-6) {
        samples.push_back(p);
      }
    }
  }
  return samples;
}

// A corner of an area and its arms: the vectors to the corners before and after it.
struct Corner {
  Vec2 at;
  Vec2 back;
  Vec2 ahead;
};

std::vector<Corner> cornersOfMap(const ZUV::TimedAreaInfo& map) {
  std::vector<Corner> corners;
  for (CORBA::ULong i = 0; i < map.data.length(); ++i) {
    const std::vector<Vec2> c = cornersOf(map.data[i]);
    for (std::size_t j = 0; j < c.size(); ++j) {
      // Adding the size before subtracting keeps the unsigned index from wrapping at j = 0, where
      // the corner before is the last one.
      const Vec2 p = c[(j + c.size() - 1) % c.size()];
      const Vec2 q = c[(j + 1) % c.size()];
      corners.push_back(
          Corner{c[j], Vec2(p.x - c[j].x, p.y - c[j].y), Vec2(q.x - c[j].x, q.y - c[j].y)});
    }
  }
  return corners;
}

// Zero when u and v lie along one line; the sign tells the side v turns to from u.
double cross(Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; }

double smallestCornerDegrees(const ZUV::TimedAreaInfo& map) {
  double least = 180;
  for (const Corner& c : cornersOfMap(map)) {
    // atan2 of the absolute cross product and the dot product gives the angle between the arms as
    // 0 to 180 degrees, whichever way the outline runs. Arms (1, 0) and (0, 2) give atan2(2, 0),
    // 90 degrees; a corner in the middle of a straight edge gives 180 and so never lowers the
    // minimum.
    least = std::min(
        least, std::atan2(std::fabs(cross(c.back, c.ahead)), c.back.dot(c.ahead)) * 180 / M_PI);
  }
  return least;
}

struct PlanCase {
  const char* name;
  std::string text;
  Connect connect;
  std::size_t expectedAreas;  // 0: not pinned
};

// Holds bare features without the enclosing collection, so that a case can join it with others by
// commas before wrapping them.
const std::string kRoomWithPillar =
    polygonFeature("[" + rectangleRing(0, 0, 10, 6) + ", " + rectangleRing(4, 2, 6, 4) + "]",
                   R"({"population": 10})");
// Rooms above and below a corridor, their corners in the middle of the
// corridor's long edges.
const std::string kCorridorWithRooms =
    polygonFeature("[" + rectangleRing(0, 4, 30, 6) + "]", R"({"population": 3})") + ", " +
    polygonFeature("[" + rectangleRing(2, 0, 8, 4) + ", " + rectangleRing(4, 1, 5, 2) + "]",
                   R"({"population": 4})") +
    ", " + polygonFeature("[" + rectangleRing(8, 0, 16, 4) + "]") + ", " +
    polygonFeature("[" + rectangleRing(5, 6, 12, 10) + "]", R"({"population": 1})") + ", " +
    polygonFeature("[" + rectangleRing(20, 6, 30, 14) + ", " + rectangleRing(22, 8, 23, 9) + ", " +
                   rectangleRing(26, 10, 28, 12) + "]");

// Three rows of four rooms with a pillar each, a corridor above every row:
// the rooms' corners sit in the middle of the corridors' long edges.
std::string roomRows() {
  // Rows repeat every 8 units: rooms take the lower 6 and the corridor the upper 2. For r = 1 the
  // rooms span y = 8..14 and the corridor 14..16, whose top edge is the floor of row 2.
  std::string features;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      features +=
          polygonFeature("[" + rectangleRing(c * 8, r * 8, c * 8 + 8, r * 8 + 6) + ", " +
                             rectangleRing(c * 8 + 3, r * 8 + 2, c * 8 + 4, r * 8 + 3) + "]",
                         R"({"population": 5})") +
          ", ";
    }
    // The comma is left out after the last corridor, since JSON allows none at the end of an
    // array.
    features += polygonFeature("[" + rectangleRing(0, r * 8 + 6, 32, r * 8 + 8) + "]") +
                (r < 2 ? ", " : "");
  }
  return collection(features);
}

class AreaMapGuaranteeTest : public ::testing::TestWithParam<PlanCase> {};

// Four checks build on each other: no warnings, populations kept, each sampled free point in
// exactly one area and each outside point in none, and then routes between the free points just
// collected.
TEST_P(AreaMapGuaranteeTest, MapIsCleanCoversTheFreeSpaceOnceAndConnectsIt) {
  const PlanCase& c = GetParam();
  const ZUV::TimedAreaInfo map = build(c.text, c.connect);
  if (c.expectedAreas != 0) {
    EXPECT_EQ(map.data.length(), c.expectedAreas);
  }
  EXPECT_EQ(mapWarnings(map), std::vector<std::string>{});

  long population = 0;
  std::vector<Polygon2> areas;
  for (CORBA::ULong i = 0; i < map.data.length(); ++i) {
    population += map.data[i].population;
    areas.emplace_back(cornersOf(map.data[i]));
  }
  const FreeSpace space(c.text);
  EXPECT_EQ(population, space.population());

  std::vector<Vec2> free;
  for (const Vec2& p : samplePoints(space, areas)) {
    // A count rather than a yes or no separates the two failures: 0 holders at a free point is a
    // gap in the map, 2 or more an overlap.
    const auto holders =
        std::count_if(areas.begin(), areas.end(), [&](const Polygon2& a) { return a.contains(p); });
    if (space.contains(p)) {
      ASSERT_EQ(holders, 1) << "free point (" << p.x << ", " << p.y << ")";
      free.push_back(p);
    } else {
      ASSERT_EQ(holders, 0) << "point outside the free space (" << p.x << ", " << p.y << ")";
    }
  }
  // Guards against a pass with hardly any samples, and keeps free.size() - 1 below from wrapping
  // on an empty list.
  ASSERT_GT(free.size(), 100u);

  EXPECT_GE(smallestCornerDegrees(map), kLeastCornerDegrees);

  // Every case is one connected free space.
  const RoutePlanner planner(areasFromReply(map), 0.5, 0.341);
  // The fixed seed repeats the same draws on every run, so a failing pair can be reproduced. Start
  // and goal are drawn independently and may fall in the same area.
  std::mt19937 random(16);
  std::uniform_int_distribution<std::size_t> pick(0, free.size() - 1);
  for (int k = 0; k < 60; ++k) {
    const Vec2 start = free[pick(random)];
    const Vec2 goal = free[pick(random)];
    EXPECT_EQ(planRoute(planner, start, goal, 0, 1.0, 0.5).status, PlanStatus::Planned)
        << "(" << start.x << ", " << start.y << ") to (" << goal.x << ", " << goal.y << ")";
  }
}

TEST_P(AreaMapGuaranteeTest, SamePlanGivesTheSameBytesAndSurvivesTheGeoJsonRoundTrip) {
  const PlanCase& c = GetParam();
  const std::string text = formatMapText(build(c.text, c.connect));
  // Builds a second time from the same text, so any dependence on addresses or leftover state
  // would show as a difference.
  EXPECT_EQ(formatMapText(build(c.text, c.connect)), text);
  // Areas read back as regions are convex already: each stays one area,
  // and shared borders link them again.
  const std::string geojson = formatMapGeoJson(parseMapText(text, "map.json"), "map.json");
  // build() connects by shared borders unless told otherwise. For a plan connected by doors it
  // would also link neighbours that have no door between them, so the text could not match.
  if (c.connect == Connect::Shared) {
    EXPECT_EQ(formatMapText(build(geojson)), text);
  }
}

// Pinned counts follow from the shapes: a room around one pillar gives 4 areas, an L gives 2, and
// the three rows give 12 rooms x 4 + 3 corridors = 51. Where the count is 0, only the properties
// are checked.
INSTANTIATE_TEST_SUITE_P(
    Plans, AreaMapGuaranteeTest,
    ::testing::Values(
        PlanCase{"SquareRoom", collection(polygonFeature("[" + rectangleRing(0, 0, 4, 4) + "]")),
                 Connect::Shared, 1},
        PlanCase{"RoomWithPillar", collection(kRoomWithPillar), Connect::Shared, 4},
        PlanCase{"LShapedRoom",
                 collection(
                     polygonFeature("[[[0, 0], [6, 0], [6, 2], [2, 2], [2, 8], [0, 8], [0, 0]]]")),
                 Connect::Shared, 2},
        PlanCase{"CorridorWithRoomsAndPillars", collection(kCorridorWithRooms), Connect::Shared, 0},
        PlanCase{"OctagonHallWithDiamondPillar",
                 collection(polygonFeature(
                     "[[[4, 0], [8, 0], [12, 4], [12, 8], [8, 12], [4, 12], [0, 8], [0, 4], "
                     "[4, 0]], [[6, 4], [8, 6], [6, 8], [4, 6], [6, 4]]]",
                     R"({"population": 12})")),
                 Connect::Shared, 0},
        PlanCase{
            "MultiPolygonWingsAcrossACorridor",
            collection(
                polygonFeature("[" + rectangleRing(0, 0, 4, 10) + "]") + ", " +
                R"({"type": "Feature", "properties": {"population": 9}, "geometry": {"type": "MultiPolygon", "coordinates": [)" +
                "[" + rectangleRing(-6, 1, 0, 4) + "], [" + rectangleRing(4, 5, 9, 9) + "]]}}"),
            Connect::Shared, 3},
        PlanCase{"RowsOfRoomsWithPillarsAlongCorridors", roomRows(), Connect::Shared, 51},
        PlanCase{"RoomsJoinedByDoors",
                 collection(kCorridorWithRooms + ", " + doorFeature(3, 4, 4, 4) + ", " +
                            doorFeature(14, 4, 15, 4) + ", " + doorFeature(10, 6, 11.5, 6) + ", " +
                            doorFeature(28, 6, 29, 6)),
                 Connect::Doors, 0}),
    itinerix::test::CaseName());

// A comb: a corridor along the bottom with teeth rising from it, every
// tooth's foot two reflex corners.
std::string comb(int teeth) {
  std::ostringstream ring;
  ring << "[[[0, 0], [" << 2 * teeth << ", 0]";
  // Teeth are written from right to left, so the ring runs counter-clockwise. For two teeth, after
  // (0, 0) and (4, 0) come (3, 1), (3, 5), (2, 5), (2, 1) and then (1, 1), (1, 5), (0, 5), (0, 1).
  // Forty teeth make 162 distinct corners.
  for (int t = teeth - 1; t >= 0; --t) {
    ring << ", [" << 2 * t + 1 << ", 1], [" << 2 * t + 1 << ", 5], [" << 2 * t << ", 5], [" << 2 * t
         << ", 1]";
  }
  ring << ", [0, 0]]]";
  return collection(polygonFeature(ring.str()));
}

// A hall with a grid of pillars.
std::string pillarGrid(int side) {
  // Pillars of side 1 repeat every 3 units, starting 1 from the left and bottom walls and ending 2
  // short of the others. A side of 6 gives a 19 x 19 hall with 36 pillars, a side of 20 a 61 x 61
  // hall with 400.
  std::string rings = "[" + rectangleRing(0, 0, 3 * side + 1, 3 * side + 1);
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      rings += ", " + rectangleRing(3 * i + 1, 3 * j + 1, 3 * i + 2, 3 * j + 2);
    }
  }
  return collection(polygonFeature(rings + "]"));
}

// Every corner of every area turns by exactly a right angle or runs straight on.
TEST(AreaMapBuilderTest, RightAngledRoomsAndPillarsBecomeRectangles) {
  for (const std::string& text :
       {collection(kRoomWithPillar), roomRows(), collection(kCorridorWithRooms), pillarGrid(6),
        collection(polygonFeature("[[[0, 0], [6, 0], [6, 2], [2, 2], [2, 8], [0, 8], [0, 0]]]"))}) {
    for (const Corner& c : cornersOfMap(build(text))) {
      // A dot product of zero is a right angle, a cross product of zero a corner on a straight
      // edge, such as where a neighbour's wall ends. Comparing with exactly zero works because
      // these plans use small whole coordinates, whose differences and products a double holds
      // without rounding.
      EXPECT_TRUE(c.back.dot(c.ahead) == 0 || cross(c.back, c.ahead) == 0)
          << "corner (" << c.at.x << ", " << c.at.y << ")";
    }
  }
}

TEST(AreaMapBuilderTest, PopulationSplitsByShareOfSurface) {
  // The L of 24 m2 is cut at its reflex corner into two 12 m2 pieces: 7
  // persons give 3.5 each, rounded to 4 and 3 (the shares still sum to 7).
  const ZUV::TimedAreaInfo map = build(collection(polygonFeature(
      "[[[0, 0], [6, 0], [6, 2], [2, 2], [2, 8], [0, 8], [0, 0]]]", R"({"population": 7})")));
  ASSERT_EQ(map.data.length(), 2u);
  // Rounding each 3.5 by itself would give 4 and 4, one person too many. The assertions also pin
  // which piece gets the larger share: the first.
  EXPECT_EQ(map.data[0].population, 4);
  EXPECT_EQ(map.data[1].population, 3);
}

TEST(AreaMapBuilderTest, TJunctionGivesEachNeighbourItsPartOfTheEdge) {
  // Corridor 0..12 along y = 0..2; rooms 0..6 and 6..12 above it share its top edge.
  const ZUV::TimedAreaInfo map =
      build(collection(polygonFeature("[" + rectangleRing(0, 0, 12, 2) + "]") + ", " +
                       polygonFeature("[" + rectangleRing(0, 2, 6, 5) + "]") + ", " +
                       polygonFeature("[" + rectangleRing(6, 2, 12, 5) + "]")));
  ASSERT_EQ(map.data.length(), 3u);
  const ZUV::AreaInfo& corridor = map.data[0];
  // Four corners plus one at (6, 2), where the two rooms meet: the T-junction becomes a corner of
  // the corridor, so that each link can span a whole edge.
  ASSERT_EQ(corridor.vertexes.length(), 5u);
  EXPECT_EQ(corridor.vertexes[3].x, 6.0);
  EXPECT_EQ(corridor.vertexes[3].y, 2.0);
  ASSERT_EQ(corridor.links.length(), 2u);
  // Links follow the outline counter-clockwise, so the top edge is walked from right to left:
  // first x = 12 to 6 along the right room, id 3, then 6 to 0 along the left room, id 2.
  EXPECT_EQ(corridor.links[0].id, 3);
  EXPECT_EQ(corridor.links[0].boder.p1.x, 12.0);
  EXPECT_EQ(corridor.links[0].boder.p2.x, 6.0);
  EXPECT_EQ(corridor.links[1].id, 2);
  EXPECT_EQ(corridor.links[1].boder.p1.x, 6.0);
  EXPECT_EQ(corridor.links[1].boder.p2.x, 0.0);
}

TEST(AreaMapBuilderTest, DoorsModeLinksRegionsOnlyAlongTheDoor) {
  const std::string rooms = polygonFeature("[" + rectangleRing(0, 0, 4, 4) + "]") + ", " +
                            polygonFeature("[" + rectangleRing(4, 0, 8, 4) + "]") + ", " +
                            polygonFeature("[" + rectangleRing(0, 4, 8, 6) + "]");
  const ZUV::TimedAreaInfo map =
      build(collection(rooms + ", " + doorFeature(4, 1, 4, 2.5)), Connect::Doors);
  ASSERT_EQ(map.data.length(), 3u);
  ASSERT_EQ(map.data[0].links.length(), 1u);
  EXPECT_EQ(map.data[0].links[0].id, 2);
  // The wall shared by the two lower rooms runs from y = 0 to 4, but the link's border covers just
  // the door, 1 to 2.5.
  EXPECT_EQ(map.data[0].links[0].boder.p1.y, 1.0);
  EXPECT_EQ(map.data[0].links[0].boder.p2.y, 2.5);
  // The upper room shares its whole lower edge with the others yet has no door, so it stays
  // unlinked, and the map must still raise no warning.
  EXPECT_EQ(map.data[2].links.length(), 0u);
  EXPECT_EQ(mapWarnings(map), std::vector<std::string>{});
  // The same plan connected by shared boundaries links all three rooms.
  const ZUV::TimedAreaInfo shared = build(collection(rooms));
  EXPECT_EQ(shared.data[2].links.length(), 2u);
}

TEST(AreaMapBuilderTest, CornersWithinTheSnapToleranceMeet) {
  // The second room starts 0.4 mm right of the first one's wall.
  const std::string text =
      collection(polygonFeature("[" + rectangleRing(0, 0, 4, 4) + "]") + ", " +
                 polygonFeature("[" + rectangleRing(4.0004, 0, 8, 4.0003) + "]"));
  // The default tolerance of 0.001 is wider than the 0.0004 gap, so the second room's left wall
  // moves to x = 4 and the two rooms share a border.
  const ZUV::TimedAreaInfo snapped = build(text);
  ASSERT_EQ(snapped.data.length(), 2u);
  ASSERT_EQ(snapped.data[1].links.length(), 1u);
  EXPECT_EQ(snapped.data[1].vertexes[0].x, 4.0);
  EXPECT_EQ(mapWarnings(snapped), std::vector<std::string>{});
  // With a tolerance of 0.0001 the same gap stays open and no border is shared.
  EXPECT_EQ(build(text, Connect::Shared, 0.0001).data[1].links.length(), 0u);
}

struct HardPlan {
  const char* name;
  std::string text;
};

// These plans skip the corner angle check of the guarantee suite: the needle's sharp end is far
// below kLeastCornerDegrees.
class AreaMapBuilderHardPlanTest : public ::testing::TestWithParam<HardPlan> {};

// Awkward but valid plans: a clean map whose areas cover the plan's surface.
TEST_P(AreaMapBuilderHardPlanTest, GiveACleanMapCoveringThePlan) {
  const ZUV::TimedAreaInfo map = build(GetParam().text);
  EXPECT_EQ(mapWarnings(map), std::vector<std::string>{});
  double covered = 0;
  for (CORBA::ULong i = 0; i < map.data.length(); ++i) {
    covered += Polygon2(cornersOf(map.data[i])).surfaceArea;
  }
  double plan = 0;
  for (const Region& region : parseFloorPlanText(GetParam().text, "plan.geojson").regions) {
    for (const FloorPolygon& polygon : region.polygons) {
      // The absolute value makes the sum independent of the direction in which a ring is drawn;
      // holes are then taken off their outline's surface.
      plan += std::fabs(signedSurfaceOf(polygon.outline));
      for (const Ring& hole : polygon.holes) {
        plan -= std::fabs(signedSurfaceOf(hole));
      }
    }
  }
  // The tolerance scales with the plan: the needle's surface is 1000 x 0.01 / 2 = 5, which allows
  // an error of 5e-9.
  EXPECT_NEAR(covered, plan, 1e-9 * plan);
}

// The cases strain different things: many reflex corners, many holes, coordinates near a million
// with rooms only 4 wide, a very thin triangle, and a hole that meets the outline in the single
// point (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, AreaMapBuilderHardPlanTest,
    ::testing::Values(
        HardPlan{"CombOfFortyTeeth", comb(40)},
        HardPlan{"HallWithTwentyByTwentyPillars", pillarGrid(20)},
        HardPlan{
            "RoomsFarFromTheOrigin",
            collection(
                polygonFeature("[" + rectangleRing(999990, -999990, 999994, -999986) + "]") + ", " +
                polygonFeature("[" + rectangleRing(999994, -999990, 999998, -999986) + "]"))},
        HardPlan{"NeedleTriangle",
                 collection(polygonFeature("[[[0, 0], [1000, 0], [0, 0.01], [0, 0]]]"))},
        HardPlan{"PillarTouchingTheWallAtACorner",
                 collection(polygonFeature("[" + rectangleRing(0, 0, 6, 6) +
                                           ", [[0, 0], [1, 2], [2, 1], [0, 0]]]"))}),
    itinerix::test::CaseName());

struct BadGeometry {
  const char* name;
  std::string text;
  Connect connect;
  std::string message;
};

class AreaMapBuilderBadPlanTest : public ::testing::TestWithParam<BadGeometry> {};

// The whole text is compared, so the feature and ring numbers, both counted from 0, are part of
// what is checked. An exception of another type is not caught here and fails the test through the
// framework.
TEST_P(AreaMapBuilderBadPlanTest, GivesOneMessageNamingTheFeature) {
  try {
    build(GetParam().text, GetParam().connect);
    // Reached only when build() returns normally; without it a plan accepted by mistake would
    // pass.
    FAIL() << "no error";
  } catch (const FloorPlanError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// A valid first feature, so that a fault in the one after it must be reported as features[1],
// which shows that the index is really counted.
const std::string kSquare = polygonFeature("[" + rectangleRing(0, 0, 4, 4) + "]");

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaMapBuilderBadPlanTest,
    ::testing::Values(
        BadGeometry{"BowTie",
                    collection(kSquare + ", " +
                               polygonFeature("[[[10, 0], [14, 4], [14, 0], [10, 4], [10, 0]]]")),
                    Connect::Shared, "plan.geojson: features[1]: ring 0 intersects itself"},
        BadGeometry{
            "RingThroughItsOwnCorner",
            collection(polygonFeature("[[[0, 0], [4, 0], [4, 4], [2, 0], [0, 4], [0, 0]]]")),
            Connect::Shared, "plan.geojson: features[0]: ring 0 passes twice through (2.0, 0.0)"},
        BadGeometry{"HoleOutside",
                    collection(polygonFeature("[" + rectangleRing(0, 0, 4, 4) + ", " +
                                              rectangleRing(5, 5, 6, 6) + "]")),
                    Connect::Shared,
                    "plan.geojson: features[0]: ring 1 (a hole) lies outside the outline"},
        BadGeometry{"HoleInsideHole",
                    collection(polygonFeature("[" + rectangleRing(0, 0, 10, 10) + ", " +
                                              rectangleRing(2, 2, 8, 8) + ", " +
                                              rectangleRing(4, 4, 5, 5) + "]")),
                    Connect::Shared,
                    "plan.geojson: features[0]: ring 2 (a hole) lies inside another hole"},
        BadGeometry{
            "HoleCrossingTheOutline",
            collection(polygonFeature("[" + rectangleRing(0, 0, 4, 4) + ", " +
                                      rectangleRing(3, 1, 5, 2) + "]")),
            Connect::Shared,
            "plan.geojson: features[0]: ring 1 crosses or touches another ring of its polygon"},
        BadGeometry{"RingFlat", collection(polygonFeature("[[[0, 0], [1, 0], [2, 0], [0, 0]]]")),
                    Connect::Shared,
                    "plan.geojson: features[0]: ring 0 encloses no surface: all its corners lie on "
                    "one line"},
        BadGeometry{"RingBelowTheSnapTolerance",
                    collection(kSquare + ", " +
                               polygonFeature("[[[10, 0], [10.0005, 0], [10, 0.0005], [10, 0]]]")),
                    Connect::Shared,
                    "plan.geojson: features[1]: ring 0 has fewer than 3 distinct corners"},
        BadGeometry{
            "OverlappingRegions",
            collection(kSquare + ", " + polygonFeature("[" + rectangleRing(3, 3, 6, 6) + "]")),
            Connect::Shared, "plan.geojson: features[0]: overlaps features[1]"},
        BadGeometry{
            "RegionInsideAnother",
            collection(kSquare + ", " + polygonFeature("[" + rectangleRing(1, 1, 2, 2) + "]")),
            Connect::Shared, "plan.geojson: features[0]: overlaps features[1]"},
        BadGeometry{
            "OverlappingPartsOfOneRegion",
            collection(
                R"({"type": "Feature", "properties": {}, "geometry": {"type": "MultiPolygon", "coordinates": [[)" +
                rectangleRing(0, 0, 4, 4) + "], [" + rectangleRing(2, 2, 6, 6) + "]]}}"),
            Connect::Shared, "plan.geojson: features[0]: polygons 0 and 1 overlap"},
        BadGeometry{
            "DoorInsideOneRoom",
            collection(kSquare + ", " + polygonFeature("[" + rectangleRing(4, 0, 8, 4) + "]") +
                       ", " + doorFeature(1, 1, 2, 1)),
            Connect::Doors,
            "plan.geojson: features[2]: the door touches no two regions (a door runs along the "
            "boundary two "
            "regions share)"},
        BadGeometry{
            "DoorOnAnOuterWall",
            collection(kSquare + ", " + polygonFeature("[" + rectangleRing(4, 0, 8, 4) + "]") +
                       ", " + doorFeature(1, 0, 2, 0)),
            Connect::Doors,
            "plan.geojson: features[2]: the door touches no two regions (a door runs along the "
            "boundary two "
            "regions share)"}),
    itinerix::test::CaseName());

}  // namespace
}  // namespace itinerix
