/*
 * Checks when two data type spellings, a plain name or an IDL repository id, count as the same
 * type. A name matches an id whose last part equals it, with or without a module.
 */
#include "DataTypeMatch.h"

#include <gtest/gtest.h>

#include "support/CaseName.h"

namespace rtctl {
namespace {

using itinerix::test::operator<<;

struct MatchCase {
  const char* name;
  const char* a;
  const char* b;
  bool same;
};

class DataTypeMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(DataTypeMatchTest, NamesAndRepositoryIdsOfOneTypeMatch) {
  EXPECT_EQ(sameDataType(GetParam().a, GetParam().b), GetParam().same);
  // The same pair in reverse, since the answer must not depend on which side gives the name.
  EXPECT_EQ(sameDataType(GetParam().b, GetParam().a), GetParam().same);
}

// Two ids have to agree on the module too, so RTC and VEQ stay apart although the bare name would
// match either. The type part is compared whole: TimedPose2D does not match TimedPose2DSeq.
INSTANTIATE_TEST_SUITE_P(
    Types, DataTypeMatchTest,
    testing::Values(
        MatchCase{"EqualNames", "TimedPose2D", "TimedPose2D", true},
        MatchCase{"EqualIds", "IDL:VEQ/TimedPose2D:1.0", "IDL:VEQ/TimedPose2D:1.0", true},
        MatchCase{"NameAndItsId", "TimedPose2D", "IDL:VEQ/TimedPose2D:1.0", true},
        MatchCase{"NameAndIdWithoutModule", "TimedString", "IDL:TimedString:1.0", true},
        MatchCase{"NameAndIdOfAnotherType", "TimedPose2D", "IDL:VEQ/TimedPose2DSeq:1.0", false},
        MatchCase{"IdsOfOneNameInTwoModules", "IDL:RTC/TimedPose2D:1.0",
                  "IDL:VEQ/TimedPose2D:1.0", false},
        MatchCase{"DifferentNames", "TimedPose2D", "TimedString", false},
        MatchCase{"EmptyAndName", "", "TimedPose2D", false},
        MatchCase{"BareIdPrefix", "IDL:", "", false}),
    itinerix::test::CaseName());

}  // namespace
}  // namespace rtctl
