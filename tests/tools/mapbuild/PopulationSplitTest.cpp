/*
 * Checks that splitting a population over pieces by surface gives whole shares that add up to the
 * population.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopulationSplit.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

struct SplitCase {
  const char* name;
  long population;
  std::vector<double> surfaces;
  std::vector<long> shares;
};

class PopulationSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PopulationSplitTest, SharesFollowTheSurfacesAndSumToThePopulation) {
  EXPECT_EQ(splitPopulation(GetParam().population, GetParam().surfaces), GetParam().shares);
}

// The shares agree with rounding the running total: for EqualThirds 3.33, 6.67 and 10 round to 3,
// 7 and 10, whose steps are 3, 4 and 3. With no surface at all, the first piece takes everyone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopulationSplitTest,
    ::testing::Values(SplitCase{"OnePiece", 7, {3.5}, {7}},
                      SplitCase{"EqualThirds", 10, {1, 1, 1}, {3, 4, 3}},
                      SplitCase{"ProportionalExactly", 200, {48, 96, 48}, {50, 100, 50}},
                      SplitCase{"FewerPersonsThanPieces", 1, {1, 1, 1, 1}, {0, 1, 0, 0}},
                      SplitCase{"Nobody", 0, {2, 5}, {0, 0}},
                      SplitCase{"LargestPopulation", 2147483647, {1, 2}, {715827882, 1431655765}},
                      SplitCase{"NoSurfaceAtAll", 5, {0, 0}, {5, 0}}),
    itinerix::test::CaseName());

}  // namespace
}  // namespace itinerix
