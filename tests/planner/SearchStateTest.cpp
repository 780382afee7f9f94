/*
 * Checks the order of the open list in SearchState and the key it sorts by. An area gets its cost
 * first, is then inserted, and leaves the list through takeFirstOpen, which also closes it. Most
 * cases turn on ties and on NaN, where the order of insertion decides the result.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "planner/SearchState.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct QueueCase {
  std::string name;
  std::vector<double> keys;  // area i is inserted with key keys[i], in index order
  // Holds area indices, not keys: {2, 0, 1} means that the area inserted last comes out first.
  std::vector<int> popOrder;
};

class InsertOpenTest : public ::testing::TestWithParam<QueueCase> {};

TEST_P(InsertOpenTest, PopsInTheOrderTheWalkBuilds) {
  const QueueCase& c = GetParam();
  SearchState state(0, 0, c.keys.size());
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    // The cost has to be set before insertOpen, which places the area by the key it has at that
    // moment.
    state.nodes[i].cost = c.keys[i];
    state.insertOpen(static_cast<int>(i));
    EXPECT_TRUE(state.isOpen(i));
  }
  std::vector<int> order;
  while (state.hasOpen()) {
    const int index = state.takeFirstOpen();
    EXPECT_FALSE(state.isOpen(index));
    EXPECT_TRUE(state.isClosed(index));
    order.push_back(index);
  }
  EXPECT_EQ(order, c.popOrder);
}

// A new area goes before the first queued key that is strictly greater, or to the end. With keys
// 2, NaN, 3, 1, 2.5 the queue grows to 1, 2, NaN, 3; then 2.5 passes 1, 2 and the NaN and stops
// before 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertOpenTest,
    ::testing::Values(
        // Queue 1, 2, 2, 3 then a new 2: behind both 2s, before the 3.
        QueueCase{"TieGoesBehindEqualKeys", {1, 2, 2, 3, 2}, {0, 1, 2, 4, 3}},
        QueueCase{"SmallerKeyGoesToTheFront", {1, 2, 2, 3, 0.5}, {4, 0, 1, 2, 3}},
        QueueCase{"LargerKeyGoesToTheEnd", {1, 2, 2, 3, 4}, {0, 1, 2, 3, 4}},
        QueueCase{"NaNKeyGoesToTheEnd", {3, kNaN, 1}, {2, 0, 1}},
        // A queued NaN is never greater: 3 walks past it and stops before the 5.
        QueueCase{"FiniteKeyWalksPastANaN", {1, kNaN, 5, 3}, {0, 1, 3, 2}},
        QueueCase{"NaNAtTheFrontStaysInFront", {kNaN, 5, 1}, {0, 2, 1}},
        QueueCase{"SegmentsAfterANaNStaySorted", {2, kNaN, 3, 1, 2.5}, {3, 0, 1, 4, 2}},
        QueueCase{"InfinityIsAnOrdinaryLargestKey", {kInf, 1, kInf}, {1, 0, 2}},
        // -0 equals 0: the later one goes behind.
        QueueCase{"NegativeKeysGoFirstAndMinusZeroTiesWithZero",
                  {-1, -kInf, 0, -0.0, -2.5, 1},
                  {1, 4, 0, 2, 3, 5}}),
    [](const auto& tp) { return tp.param.name; });

TEST(SearchStateTest, AfterTheFrontEmptiesNewKeysQueueBehindTheNaN) {
  SearchState state(0, 0, 4);
  const std::vector<double> keys{2, kNaN, 5, 1};
  for (int i = 0; i < 3; ++i) {
    state.nodes[i].cost = keys[i];
    state.insertOpen(i);
  }
  EXPECT_EQ(state.takeFirstOpen(), 0);
  state.nodes[3].cost = keys[3];
  // The queue is now NaN, 5. Key 1 passes the NaN and lands before the 5, so the NaN area still
  // comes out first.
  state.insertOpen(3);
  EXPECT_EQ(state.takeFirstOpen(), 1);
  EXPECT_EQ(state.takeFirstOpen(), 3);
  EXPECT_EQ(state.takeFirstOpen(), 2);
}

TEST(SearchStateTest, KeyAddsHalfTheEstimate) {
  SearchState state(0, 1, 2);
  state.nodes[1].cost = 1.5;
  state.nodes[1].estimate = 3;
  // 1.5 + 0.5 * 3 = 3.
  EXPECT_EQ(state.key(1), 3);
  EXPECT_EQ(state.startIndex, 0);
  EXPECT_EQ(state.goalIndex, 1);
  // Writing a cost does not open an area; only insertOpen does.
  EXPECT_FALSE(state.hasOpen());
}

}  // namespace
}  // namespace itinerix
