/*
 * Checks over a table that whole thousands of a millisecond tick become seconds and the rest,
 * times 1000000, nanoseconds: 123456 gives 123 and 456000000.
 */
#include <gtest/gtest.h>

#include "component/StatusStamp.h"

namespace itinerix {
namespace {

TEST(StatusStamp, SplitsTheTickIntoSecondsAndNanoseconds) {
  const struct {
    std::uint32_t tick;
    CORBA::ULong sec;
    CORBA::ULong nsec;
  } cases[] = {
      {0U, 0U, 0U},
      {999U, 0U, 999000000U},
      {1000U, 1U, 0U},
      {123456U, 123U, 456000000U},
      {4294967295U, 4294967U, 295000000U},  // the last stamp before the tick wraps
  };
  for (const auto& c : cases) {
    const RTC::Time stamp = stampOfTick(c.tick);
    EXPECT_EQ(stamp.sec, c.sec) << c.tick;
    EXPECT_EQ(stamp.nsec, c.nsec) << c.tick;
  }
}

}  // namespace
}  // namespace itinerix
