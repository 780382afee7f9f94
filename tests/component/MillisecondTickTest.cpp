/*
 * Checks how a monotonic clock reading becomes a 32-bit millisecond count, first with fixed
 * readings around the wrap and then by bracketing a live tick between two clock readings.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "component/MillisecondTick.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

struct TickCase {
  const char* name;
  timespec reading;
  std::uint32_t tick;

  // Test output shows the case name through this overload instead of the raw bytes of the struct.
  friend void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }
};

class TickOfMonotonic : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickOfMonotonic, CountsWholeMillisecondsModulo2To32) {
  EXPECT_EQ(tickOfMonotonic(GetParam().reading), GetParam().tick);
}

// 4294967 s and 295 ms make 4294967295, the largest 32-bit value, and one nanosecond more
// completes the millisecond that wraps to 0. Fifty days are 4320000000 ms, less 4294967296 leaves
// 25032704.
INSTANTIATE_TEST_SUITE_P(Readings, TickOfMonotonic,
                         ::testing::Values(TickCase{"Zero", {0, 0}, 0U},
                                           TickCase{"SubMillisecondDropped", {0, 999999}, 0U},
                                           TickCase{"OneSecondAndAHalf", {1, 500000000}, 1500U},
                                           TickCase{
                                               "LastBeforeWrap", {4294967, 295999999}, 4294967295U},
                                           TickCase{"WrapsToZero", {4294967, 296000000}, 0U},
                                           TickCase{"AfterWrap", {4294968, 0}, 704U},
                                           TickCase{"FiftyDays", {4320000, 0}, 25032704U}),
                         itinerix::test::CaseName());

TEST(MillisecondTick, FollowsTheMonotonicClock) {
  timespec before{};
  timespec after{};
  clock_gettime(CLOCK_MONOTONIC, &before);
  const std::uint32_t tick = millisecondTick();
  clock_gettime(CLOCK_MONOTONIC, &after);
  // Differences modulo 2^32 stay correct across a wrap.
  const std::uint32_t span = tickOfMonotonic(after) - tickOfMonotonic(before);
  // One comparison checks both bounds: a tick one below the first reading would wrap to 4294967295
  // and exceed span, as would a tick past the second reading.
  EXPECT_LE(static_cast<std::uint32_t>(tick - tickOfMonotonic(before)), span);
}

}  // namespace
}  // namespace itinerix
