#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "planner/PointLocator.h"
#include "planner/RoutePlanner.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

Area box(int id, double x0, double y0, double x1, double y1) {
  return Area(id, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

int scan(const std::vector<Area>& areas, Vec2 p) {
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (areas[i].contains(p)) {
      return static_cast<int>(i);
    }
  }
  return kNoArea;
}

PointLocator locatorOf(const std::vector<Area>& areas) {
  PointLocator locator;
  for (const Area& area : areas) {
    locator.add(area);
  }
  locator.finish();
  return locator;
}

struct LocatorCase {
  std::string name;
  Vec2 p;
};

class PointLocatorTest : public ::testing::TestWithParam<LocatorCase> {};

// A grid of boxes, one huge box, an outline whose three corners lie on one
// line (it counts as convex but contains nothing), a NaN-angle outline
// and a sliver: the degenerate ones are checked on every query, and the
// answer must be the scan's.
std::vector<Area> mixedMap() {
  std::vector<Area> areas;
  for (int k = 0; k < 20; ++k) {
    areas.push_back(box(k, k % 5, k / 5, k % 5 + 1, k / 5 + 1));
  }
  areas.insert(areas.begin() + 7, box(100, -50, -50, 50, 50));
  areas.push_back(Area(101, {{0, 10}, {1, 10}, {2, 10}}));
  areas.push_back(Area(102, {{10, 0}, {11, 5}, {12, 10}, {7, 10}}));
  areas.push_back(Area(103, {{0, 0}, {4, 1e-9}, {4, 2e-9}}));
  return areas;
}

TEST_P(PointLocatorTest, AnswersWhatTheScanAnswers) {
  const std::vector<Area> areas = mixedMap();
  const PointLocator locator = locatorOf(areas);
  EXPECT_EQ(locator.locate(areas, GetParam().p), scan(areas, GetParam().p));
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, PointLocatorTest,
    ::testing::Values(LocatorCase{"GridInterior", Vec2(2.5, 1.5)},
                      LocatorCase{"GridCorner", Vec2(3, 2)}, LocatorCase{"GridEdge", Vec2(1, 0.25)},
                      LocatorCase{"OnlyTheHugeBox", Vec2(-20, 30)},
                      LocatorCase{"CollinearOutlineFarAway", Vec2(300, 11)},
                      LocatorCase{"BeyondTheGridDomain", Vec2(1e9, 10)},
                      LocatorCase{"Infinite", Vec2(std::numeric_limits<double>::infinity(), 0)},
                      LocatorCase{"NaN", Vec2(kNaN, 1)}, LocatorCase{"Sliver", Vec2(2, 1e-9)}),
    test::CaseName());

const double kInf = std::numeric_limits<double>::infinity();

// Maps at the edges of the double range, each with a point that a named area
// must hold and points around it; every answer must be the scan's.
struct ExtremeMapCase {
  std::string name;
  std::vector<Area> areas;
  Vec2 inside;
  int expected;  // position of the area holding `inside`
};

class PointLocatorExtremeTest : public ::testing::TestWithParam<ExtremeMapCase> {};

std::vector<Area> roomsBesideHugeSquare() {
  // The square's extent (3e308) and area overflow to infinity.
  std::vector<Area> areas{box(1, 0, 0, 1, 1), box(2, 1, 0, 2, 1)};
  areas.push_back(box(3, -1.5e308, -1.5e308, 1.5e308, 1.5e308));
  return areas;
}

std::vector<Area> gridAtScale(double scale) {
  std::vector<Area> areas;
  for (int k = 0; k < 30; ++k) {
    const double x = (k % 6) * scale;
    const double y = (k / 6) * scale;
    areas.push_back(box(k, x, y, x + scale, y + scale));
  }
  return areas;
}

std::vector<Area> withCorner(Vec2 corner) {
  std::vector<Area> areas = gridAtScale(1);
  areas.push_back(Area(99, {{-5, -5}, {-4, -5}, corner, {-5, -4}}));
  return areas;
}

TEST_P(PointLocatorExtremeTest, AnswersWhatTheScanAnswersAndFindsTheArea) {
  const std::vector<Area>& areas = GetParam().areas;
  const PointLocator locator = locatorOf(areas);
  EXPECT_EQ(locator.locate(areas, GetParam().inside), GetParam().expected);
  const Vec2 c = GetParam().inside;
  const std::vector<Vec2> around{
      c,         Vec2(c.x * 2, c.y),  Vec2(-c.x, c.y),       Vec2(c.x, -c.y),     Vec2(0, 0),
      Vec2(1e308, 1e308), Vec2(-1.7e308, 0), Vec2(kInf, 0), Vec2(kNaN, kNaN), Vec2(0.5, 0.5)};
  for (const Vec2& p : around) {
    EXPECT_EQ(locator.locate(areas, p), scan(areas, p)) << p.x << ", " << p.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, PointLocatorExtremeTest,
    ::testing::Values(
        ExtremeMapCase{"RoomsBesideASquareOfOverflowingExtent", roomsBesideHugeSquare(),
                       Vec2(-1e5, 3e5), 2},
        ExtremeMapCase{"RoomInsideTheOverflowingSquare", roomsBesideHugeSquare(), Vec2(1.5, 0.5),
                       1},
        ExtremeMapCase{"GridAtScale1e150", gridAtScale(1e150), Vec2(3.5e150, 2.5e150), 15},
        ExtremeMapCase{"GridAtScale1eMinus60", gridAtScale(1e-60), Vec2(3.5e-60, 2.5e-60), 15},
        // The fan area underflows to 0 from sides of about 1e-81 down: such
        // outlines count as of zero surface and contain nothing.
        ExtremeMapCase{"GridAtScale1eMinus150", gridAtScale(1e-150), Vec2(3.5e-150, 2.5e-150),
                       kNoArea},
        // The containment test itself overflows at this scale: every edge
        // parameter is NaN and the first box accepts the point.
        ExtremeMapCase{"GridAtScale1e300", gridAtScale(1e300), Vec2(1.5e300, 0.5e300), 0},
        ExtremeMapCase{"InfiniteCorner", withCorner(Vec2(kInf, kInf)), Vec2(2.5, 0.5), 2},
        ExtremeMapCase{"NaNCorner", withCorner(Vec2(kNaN, -4)), Vec2(2.5, 0.5), 2},
        ExtremeMapCase{"HugeCorner", withCorner(Vec2(1.5e308, 1.5e308)), Vec2(2.5, 0.5), 2}),
    test::CaseName());

TEST(PointLocatorTest, AnEmptyOrNonConvexMapLocatesNothing) {
  const std::vector<Area> none;
  EXPECT_EQ(locatorOf(none).locate(none, Vec2(0, 0)), kNoArea);
  const std::vector<Area> lShape{Area(1, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})};
  EXPECT_EQ(locatorOf(lShape).locate(lShape, Vec2(0.5, 0.5)), kNoArea);
}

}  // namespace
}  // namespace itinerix
