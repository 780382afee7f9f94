// The heap-backed open list against the linear walk, over random runs of
// insertions and removals with ties, negative keys, infinities and NaN keys.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "ReferenceSearchState.h"
#include "planner/SearchState.h"

namespace itinerix {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(OpenListDifferentialTest, PopOrderEqualsTheLinearWalk) {
  std::mt19937 rng(11);
  for (int run = 0; run < 3000; ++run) {
    const int size = std::uniform_int_distribution<int>(1, 200)(rng);
    // Few distinct keys make ties common; some runs are mostly NaN.
    const int distinct = std::uniform_int_distribution<int>(1, 12)(rng);
    const double nanShare = std::vector<double>{0.0, 0.05, 0.3, 0.9}[run % 4];
    const double popShare = std::uniform_real_distribution<double>(0.0, 0.7)(rng);
    SearchState fast(0, 0, static_cast<std::size_t>(size));
    reference::SearchState slow(0, 0, static_cast<std::size_t>(size));
    std::uniform_real_distribution<double> unit(0, 1);
    int next = 0;
    while (next < size || fast.hasOpen()) {
      ASSERT_EQ(fast.hasOpen(), slow.hasOpen());
      if (next < size && (!fast.hasOpen() || unit(rng) >= popShare)) {
        // Negative keys too: the packed order flips their bits.
        double key = std::uniform_int_distribution<int>(-distinct, distinct)(rng) * 0.5;
        if (unit(rng) < nanShare) {
          key = kNaN;
        } else if (unit(rng) < 0.03) {
          key = kInf;
        } else if (unit(rng) < 0.03) {
          key = -kInf;
        } else if (unit(rng) < 0.03) {
          key = -0.0;
        }
        fast.nodes[next].cost = key;
        slow.nodes[next].cost = key;
        fast.insertOpen(next);
        slow.insertOpen(next);
        ++next;
      } else {
        ASSERT_EQ(fast.takeFirstOpen(), slow.takeFirstOpen()) << "run " << run;
      }
    }
    ASSERT_FALSE(slow.hasOpen());
  }
}

}  // namespace
}  // namespace itinerix
