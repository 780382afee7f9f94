/*
 * Checks the vector's length, dot product and in-place normalisation, chiefly at the values where
 * dividing by the length is delicate: zero, NaN and infinity. Rows run through one parameterised
 * test, and the sign of zero has a test of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "geometry/Vec2.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct NormalizeCase {
  std::string name;
  Vec2 input;
  Vec2 expected;  // NaN components compare as NaN
};

class Vec2NormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

void expectSameDouble(double actual, double expected) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else {
    EXPECT_EQ(actual, expected);
  }
}

// A zero vector must come back unchanged; dividing it by its length would give 0 / 0, which is
// NaN.
TEST_P(Vec2NormalizeTest, ScalesToUnitLengthOrLeavesZero) {
  Vec2 v = GetParam().input;
  v.normalize();
  expectSameDouble(v.x, GetParam().expected.x);
  expectSameDouble(v.y, GetParam().expected.y);
}

// One bad component can spoil the other: the NaN length turns y = 1 into NaN as well. An infinite
// length does not, because 0 / inf is 0.
INSTANTIATE_TEST_SUITE_P(Cases, Vec2NormalizeTest,
                         ::testing::Values(NormalizeCase{"Zero", Vec2(0, 0), Vec2(0, 0)},
                                           NormalizeCase{"ThreeFour", Vec2(3, 4), Vec2(0.6, 0.8)},
                                           NormalizeCase{"NegativeAxis", Vec2(-2, 0), Vec2(-1, 0)},
                                           // A NaN length is divided through.
                                           NormalizeCase{"NaN", Vec2(kNaN, 1), Vec2(kNaN, kNaN)},
                                           // inf / inf.
                                           NormalizeCase{"Infinite", Vec2(kInf, 0), Vec2(kNaN, 0)}),
                         [](const auto& tp) { return tp.param.name; });

TEST(Vec2Test, DefaultIsOriginAndLengthAndDotFollowTheComponents) {
  const Vec2 origin;
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_EQ(Vec2(3, 4).length(), 5);
  EXPECT_EQ(Vec2(1, 2).dot(Vec2(3, -4)), -5);
}

// EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is read with signbit.
TEST(Vec2Test, NormalizeOfZeroKeepsTheSignOfZero) {
  Vec2 v(-0.0, 0.0);
  v.normalize();
  EXPECT_TRUE(std::signbit(v.x));
  EXPECT_FALSE(std::signbit(v.y));
}

}  // namespace
}  // namespace itinerix
