/*
 * Checks the grid map generator from several sides: equal options give equal maps, cells and links
 * come in a fixed order, neighbours share corners exactly, densities stay on the intended side of
 * the speed limit, and bad options are refused with a fixed message. Each test generates its own
 * maps and shares no state with the others. The helpers compare points by their bits, find areas
 * by id and compute signed polygon areas; the link test combines them to follow each link to the
 * neighbour and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "MapGenerator.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

// Compares bits, not values: 0.0 and -0.0 differ, and so do results that are off only in the last
// digit. Going coordinate by coordinate keeps everything else in the struct out of the comparison.
bool samePoint(const RTC::Point2D& a, const RTC::Point2D& b) {
  return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0;
}

// Returns a pointer into map, valid only while the map lives and keeps its areas in place, or null
// when no area has the id.
const ZUV::AreaInfo* findArea(const ZUV::TimedAreaInfo& map, CORBA::Long id) {
  for (CORBA::ULong i = 0; i < map.data.length(); ++i) {
    if (map.data[i].id == id) {
      return &map.data[i];
    }
  }
  return nullptr;
}

// The direction counts: a border that runs against the vertex order is not an edge here. The
// modulo closes the polygon, so with four corners the last one pairs with corner 0.
bool isEdge(const ZUV::AreaInfo& area, const ZUV::BorderLine& border) {
  const CORBA::ULong n = area.vertexes.length();
  for (CORBA::ULong j = 0; j < n; ++j) {
    if (samePoint(area.vertexes[j], border.p1) && samePoint(area.vertexes[(j + 1) % n], border.p2)) {
      return true;
    }
  }
  return false;
}

// The result is signed: positive for counter-clockwise corners, negative for clockwise ones. The
// square (0, 0), (10, 0), (10, 10), (0, 10) sums to 0 + 100 + 100 + 0 = 200 and gives 100.
double shoelace(const ZUV::AreaInfo& area) {
  double twice = 0.0;
  const CORBA::ULong n = area.vertexes.length();
  for (CORBA::ULong i = 0; i < n; ++i) {
    const RTC::Point2D& a = area.vertexes[i];
    const RTC::Point2D& b = area.vertexes[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2.0;
}

TEST(MapGeneratorTest, SameOptionsGiveTheSameMapBitForBit) {
  GridMapOptions options;
  options.areaCount = 50;
  options.seed = 11;
  options.jitter = 0.2;
  options.crowdedShare = 0.3;
  const ZUV::TimedAreaInfo a = generateGridMap(options);
  const ZUV::TimedAreaInfo b = generateGridMap(options);
  // The loop below indexes b with the length of a, so unequal lengths have to end the test first.
  ASSERT_EQ(a.data.length(), b.data.length());
  for (CORBA::ULong i = 0; i < a.data.length(); ++i) {
    EXPECT_EQ(a.data[i].population, b.data[i].population);
    for (CORBA::ULong j = 0; j < a.data[i].vertexes.length(); ++j) {
      EXPECT_TRUE(samePoint(a.data[i].vertexes[j], b.data[i].vertexes[j]));
    }
  }
}

// Pinned values: a change here changes every benchmark and fuzz corpus built on the generator.
TEST(MapGeneratorTest, OutputIsPinnedForAKnownSeed) {
  GridMapOptions options;
  options.areaCount = 5;
  options.seed = 3;
  options.jitter = 0.1;
  const ZUV::TimedAreaInfo map = generateGridMap(options);
  ASSERT_EQ(map.data.length(), 5u);
  const CORBA::Long populations[5] = {62, 22, 67, 63, 2};
  for (CORBA::ULong i = 0; i < 5; ++i) {
    EXPECT_EQ(map.data[i].id, static_cast<CORBA::Long>(i + 1));
    EXPECT_EQ(map.data[i].population, populations[i]);
  }
  // EXPECT_EQ compares doubles exactly, so even a change in rounding fails here. The pinned
  // corners lie within 1 of the grid points (0, 0) and (20, 20).
  EXPECT_EQ(map.data[0].vertexes[0].x, 0.10159580875188112);
  EXPECT_EQ(map.data[0].vertexes[0].y, -0.858550239354372);
  EXPECT_EQ(map.data[4].vertexes[2].x, 19.059752425178885);
  EXPECT_EQ(map.data[4].vertexes[2].y, 19.290740294847637);
}

TEST(MapGeneratorTest, RowsFillFromTheOriginAndTheLastRowMayBeShort) {
  GridMapOptions options;
  options.areaCount = 8;  // 3 columns: rows of 3, 3 and 2
  const ZUV::TimedAreaInfo map = generateGridMap(options);
  ASSERT_EQ(map.data.length(), 8u);
  // Index 7 in rows of three is row 2, column 1, so with cells 10 wide the lower left corner is
  // (10, 20). Vertex 2 is the opposite corner.
  const ZUV::AreaInfo& last = map.data[7];
  EXPECT_EQ(last.vertexes[0].x, 10.0);
  EXPECT_EQ(last.vertexes[0].y, 20.0);
  EXPECT_EQ(last.vertexes[2].x, 20.0);
  EXPECT_EQ(last.vertexes[2].y, 30.0);
  ASSERT_EQ(last.links.length(), 2u);  // no cell east of it
  EXPECT_EQ(last.links[0].id, 5);
  EXPECT_EQ(last.links[1].id, 7);
  // The middle cell of the grid has id 5 and neighbours on all sides: 5 - 3 = 2, 5 + 1 = 6, 5 + 3
  // = 8 and 5 - 1 = 4.
  const ZUV::AreaInfo& centre = map.data[4];
  ASSERT_EQ(centre.links.length(), 4u);
  const CORBA::Long order[4] = {2, 6, 8, 4};  // south, east, north, west
  for (CORBA::ULong k = 0; k < 4; ++k) {
    EXPECT_EQ(centre.links[k].id, order[k]);
  }
}

// Every link is mirrored by the neighbour with the same two corner points,
// which both cells carry as consecutive vertices.
TEST(MapGeneratorTest, LinksAreMirroredThroughSharedCorners) {
  GridMapOptions options;
  options.areaCount = 30;
  // Thirty areas in four columns make seven full rows and one of two, so the links around a short
  // last row are covered too.
  options.columns = 4;
  options.seed = 5;
  options.jitter = 0.2;
  const ZUV::TimedAreaInfo map = generateGridMap(options);
  for (CORBA::ULong i = 0; i < map.data.length(); ++i) {
    const ZUV::AreaInfo& area = map.data[i];
    EXPECT_GT(shoelace(area), 0.0) << "area " << i << " is not counter-clockwise";
    for (CORBA::ULong k = 0; k < area.links.length(); ++k) {
      const ZUV::AreaLink& link = area.links[k];
      const ZUV::AreaInfo* neighbour = findArea(map, link.id);
      // The neighbour is dereferenced below, so a link to an unknown id has to stop the test here.
      ASSERT_NE(neighbour, nullptr);
      int mirrors = 0;
      for (CORBA::ULong m = 0; m < neighbour->links.length(); ++m) {
        const ZUV::AreaLink& back = neighbour->links[m];
        if (back.id == area.id && samePoint(back.boder.p1, link.boder.p2) && samePoint(back.boder.p2, link.boder.p1)) {
          ++mirrors;
        }
      }
      // Exactly one, so a duplicated return link fails as well as a missing one.
      EXPECT_EQ(mirrors, 1) << "area " << area.id << " link " << k;
      // Tested in the area's own direction. The neighbour's reversed link gets the same test when
      // the outer loop reaches it, which proves that both cells carry the shared edge.
      EXPECT_TRUE(isEdge(area, link.boder)) << "area " << area.id << " link " << k;
    }
  }
}

// The share is either none or all of the cells, so one expected answer holds for the whole map.
struct DensityCase {
  const char* name;
  double crowdedShare;
  bool crowded;
};

class MapGeneratorDensityTest : public ::testing::TestWithParam<DensityCase> {};

// The limit is where 0.5 - 0.341 * density stops being positive.
TEST_P(MapGeneratorDensityTest, DensitiesStayOnTheirSideOfTheSpeedLimit) {
  GridMapOptions options;
  options.areaCount = 400;
  options.seed = 9;
  options.jitter = 0.15;
  options.maxDensity = kMaxOrdinaryDensity;
  options.crowdedShare = GetParam().crowdedShare;
  const ZUV::TimedAreaInfo map = generateGridMap(options);
  for (CORBA::ULong i = 0; i < map.data.length(); ++i) {
    // The population is divided by the area of the actual, jittered polygon rather than of the
    // nominal cell. Density 1.4 leaves 0.5 - 0.4774 = 0.0226, while 1.5 gives -0.0115.
    const double speed = 0.5 - map.data[i].population / shoelace(map.data[i]) * 0.341;
    EXPECT_EQ(speed <= 0.0, GetParam().crowded) << "area " << i << " speed " << speed;
  }
}

INSTANTIATE_TEST_SUITE_P(, MapGeneratorDensityTest,
                         ::testing::Values(DensityCase{"Ordinary", 0.0, false},
                                           DensityCase{"AllCrowded", 1.0, true}),
                         itinerix::test::CaseName());

// The default options ask for no areas, which is a valid request, unlike the count of -1 refused
// below.
TEST(MapGeneratorTest, NoAreasGiveAnEmptyMap) {
  EXPECT_EQ(generateGridMap(GridMapOptions{}).data.length(), 0u);
}

struct BadOptionCase {
  const char* name;
  GridMapOptions options;
  const char* message;
};

// Starts from four areas so that only the changed field is out of range. The change runs last and
// can therefore replace the count itself, as NegativeCount does. The parameter is a plain function
// pointer, so the lambdas passed in cannot capture anything.
GridMapOptions with(void (*change)(GridMapOptions&)) {
  GridMapOptions options;
  options.areaCount = 4;
  change(options);
  return options;
}

class MapGeneratorBadOptionTest : public ::testing::TestWithParam<BadOptionCase> {};

// The whole message is compared, so rewording one in the generator fails its case. An exception of
// another type is not caught here and counts as a failure of the test.
TEST_P(MapGeneratorBadOptionTest, IsRefusedWithItsReason) {
  try {
    generateGridMap(GetParam().options);
    FAIL() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// With four areas, 5 columns is the first count above max(4, 1) = 4. NaN fails every ordered
// comparison, so its case fails if the range check only looks for values below or above the
// limits.
INSTANTIATE_TEST_SUITE_P(
    , MapGeneratorBadOptionTest,
    ::testing::Values(
        BadOptionCase{"NegativeCount", with([](GridMapOptions& o) { o.areaCount = -1; }),
                      "generateGridMap: areaCount must not be negative"},
        BadOptionCase{"TooManyColumns", with([](GridMapOptions& o) { o.columns = 5; }),
                      "generateGridMap: columns must lie in [0, max(areaCount, 1)]"},
        BadOptionCase{"ZeroCell", with([](GridMapOptions& o) { o.cellSize = 0.0; }),
                      "generateGridMap: cellSize must lie in (0, 10000]"},
        BadOptionCase{"NanCell", with([](GridMapOptions& o) { o.cellSize = std::nan(""); }),
                      "generateGridMap: cellSize must lie in (0, 10000]"},
        BadOptionCase{"WildJitter", with([](GridMapOptions& o) { o.jitter = 0.25; }),
                      "generateGridMap: jitter must lie in [0, 0.2]"},
        BadOptionCase{"CrowdedOrdinaryCells", with([](GridMapOptions& o) { o.maxDensity = 1.5; }),
                      "generateGridMap: maxDensity must lie in [0, 1.4]"},
        BadOptionCase{"ShareAboveOne", with([](GridMapOptions& o) { o.crowdedShare = 1.5; }),
                      "generateGridMap: crowdedShare must lie in [0, 1]"}),
    itinerix::test::CaseName());

}  // namespace
}  // namespace itinerix
