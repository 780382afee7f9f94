/*
 * Checks the line type against hand-computed values, from its stored base and direction up to the
 * link from a point to a shortened segment. Both tables build their lines with segment() and
 * compare through expectSameDouble(), so a row can ask for NaN or infinity as well as for a
 * number. Comparisons are exact, without tolerance, which is why the inputs are small numbers with
 * exactly representable results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "geometry/Line2.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

Line2 segment(double x1, double y1, double x2, double y2) {
  return Line2::fromPoints(Vec2(x1, y1), Vec2(x2, y2));
}

// NaN is unequal even to itself, so EXPECT_EQ would fail on an expected NaN. Infinities do compare
// equal, sign included, and take the ordinary branch.
void expectSameDouble(double actual, double expected) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else {
    EXPECT_EQ(actual, expected);
  }
}

TEST(Line2Test, FromPointsStoresBaseAndDifference) {
  const Line2 line = segment(1, 2, 4, 6);
  EXPECT_EQ(line.base.x, 1);
  EXPECT_EQ(line.base.y, 2);
  EXPECT_EQ(line.direction.x, 3);
  EXPECT_EQ(line.direction.y, 4);
  EXPECT_EQ(line.length(), 5);
  EXPECT_EQ(line.midpoint().x, 2.5);
  EXPECT_EQ(line.midpoint().y, 4);
  // The dot product uses the direction and not the base: 3 * 1 + 4 * 1 = 7.
  EXPECT_EQ(line.dot(Vec2(1, 1)), 7);
  const Line2 back = line.reversed();
  EXPECT_EQ(back.base.x, 4);
  EXPECT_EQ(back.base.y, 6);
  EXPECT_EQ(back.direction.x, -3);
  EXPECT_EQ(back.direction.y, -4);
}

TEST(Line2Test, DefaultIsAllZeroAndNormalizeLeavesTheBase) {
  const Line2 zero;
  EXPECT_EQ(zero.direction.x, 0);
  EXPECT_EQ(zero.direction.y, 0);
  EXPECT_EQ(zero.base.x, 0);
  EXPECT_EQ(zero.base.y, 0);
  Line2 line = Line2::fromBaseAndDirection(7, 8, 0, -2);
  line.normalize();
  EXPECT_EQ(line.direction.y, -1);
  EXPECT_EQ(line.base.x, 7);
  EXPECT_EQ(line.base.y, 8);
}

struct IntersectionCase {
  std::string name;
  Line2 line;
  Line2 other;
  double parameter;
};

class IntersectionTest : public ::testing::TestWithParam<IntersectionCase> {};

// The parameter counts in lengths of the first line: (0, 0) to (2, 0) meets x = 1 at 0.5, and a
// unit segment meets x = 3 at 3, past its end. A zero divisor is not caught: a non-zero numerator
// gives an infinity, and 0 / 0 gives NaN for collinear lines.
TEST_P(IntersectionTest, ParameterIsTheUnclampedIeeeQuotient) {
  expectSameDouble(GetParam().line.intersectionParameter(GetParam().other), GetParam().parameter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntersectionTest,
    ::testing::Values(
        IntersectionCase{"Crossing", segment(0, 0, 2, 0), segment(1, -1, 1, 1), 0.5},
        IntersectionCase{"BeyondTheEnd", segment(0, 0, 1, 0), segment(3, -1, 3, 1), 3},
        IntersectionCase{"Parallel", segment(0, 0, 1, 0), segment(0, 1, 1, 1), kInf},
        IntersectionCase{"Collinear", segment(0, 0, 1, 0), segment(2, 0, 3, 0), kNaN},
        // A zero direction of the other line leaves its normal zero.
        IntersectionCase{"OtherZeroLength", segment(0, 0, 1, 0), segment(2, 5, 2, 5), kNaN},
        IntersectionCase{"OwnZeroLength", segment(0, 0, 0, 0), segment(1, -1, 1, 1), -kInf}),
    [](const auto& tp) { return tp.param.name; });

// Half of the direction (2, 0) leads to (1, 0). For the parallel line the parameter is infinite;
// only x is checked, since the direction has y = 0 and infinity times 0 is NaN.
TEST(Line2Test, IntersectionPointFollowsTheParameter) {
  const Vec2 crossing = segment(0, 0, 2, 0).intersectionPoint(segment(1, -1, 1, 1));
  EXPECT_EQ(crossing.x, 1);
  EXPECT_EQ(crossing.y, 0);
  const Vec2 parallel = segment(0, 0, 1, 0).intersectionPoint(segment(0, 1, 1, 1));
  EXPECT_TRUE(std::isinf(parallel.x));
}

struct LinkCase {
  std::string name;
  Line2 line;
  double margin;
  Vec2 p;
  Vec2 farEnd;
};

class LinkToShortenedTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkToShortenedTest, ReachesTheChosenPointOfTheShortenedSegment) {
  const LinkCase& c = GetParam();
  const Line2 link = c.line.linkToShortened(c.p, c.margin);
  // The link always starts at p.
  expectSameDouble(link.base.x, c.p.x);
  expectSameDouble(link.base.y, c.p.y);
  // Reversing puts the base at the old end, so this reads base + direction, with the rounding of
  // that sum included.
  const Vec2 end = link.reversed().base;
  expectSameDouble(end.x, c.farEnd.x);
  expectSameDouble(end.y, c.farEnd.y);
}

// With margin 1 the shortened segment runs from (1, 0) to (9, 0): a foot at x = 5 stays, one at 0
// moves to 1 and one at 12 moves to 9.
const Line2 kTen = segment(0, 0, 10, 0);

// An infinite coordinate is lost on the way back: p + (s - p) becomes inf + (-inf), which is NaN,
// while the finite y still returns to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkToShortenedTest,
    ::testing::Values(LinkCase{"FootInside", kTen, 1, Vec2(5, 3), Vec2(5, 0)},
                      LinkCase{"BeforeTheStart", kTen, 1, Vec2(0, 3), Vec2(1, 0)},
                      LinkCase{"BeyondTheEnd", kTen, 1, Vec2(12, 0), Vec2(9, 0)},
                      // The foot exactly on an end is decided by the end comparison.
                      LinkCase{"FootOnTheShortenedStart", kTen, 1, Vec2(1, 5), Vec2(1, 0)},
                      LinkCase{"ShortenedToAPoint", segment(0, 0, 2, 0), 1, Vec2(1, 4), Vec2(1, 0)},
                      // Shorter than 2 * margin: S runs backwards from (3, 0) to (-2, 0).
                      LinkCase{"ShortSegmentReachesBeyondItsEnds", segment(0, 0, 1, 0), 3,
                               Vec2(2.5, 1), Vec2(2.5, 0)},
                      LinkCase{"MarginZeroClosestPoint", segment(0, 0, 4, 4), 0, Vec2(0, 4),
                               Vec2(2, 2)},
                      // The far end is p + (s - p): the bad coordinate turns NaN, the other
                      // one comes back as 3 + (0 - 3) = 0.
                      LinkCase{"NaNPoint", kTen, 1, Vec2(kNaN, 3), Vec2(kNaN, 0)},
                      LinkCase{"InfinitePoint", kTen, 1, Vec2(kInf, 3), Vec2(kNaN, 0)}),
    [](const auto& tp) { return tp.param.name; });

}  // namespace
}  // namespace itinerix
