/*
 * Checks how the plan tool's command line becomes a PlanOptions value. One group of tests reads
 * back the fields of accepted command lines, from the bare minimum to a full set in mixed order.
 * The other expects a UsageError and compares its whole message, so a change of wording in the
 * parser has to be made here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlanOptions.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

// The smallest command line that is accepted; the default checks and the requiredAnd() cases both
// start from it.
const std::vector<std::string> kRequired = {"--map", "m.json", "--start", "1,2", "--goal", "3,4"};

// Appends to a complete command line, so that a refusal can only come from the extra arguments and
// not from a missing required option.
std::vector<std::string> requiredAnd(std::vector<std::string> extra) {
  std::vector<std::string> args = kRequired;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(PlanOptionsTest, DefaultsAreTheComponentConfiguration) {
  const PlanOptions options = parsePlanOptions(kRequired);
  EXPECT_EQ(options.mapPath, "m.json");
  EXPECT_EQ(options.start.x, 1.0);
  EXPECT_EQ(options.start.y, 2.0);
  EXPECT_EQ(options.goal.x, 3.0);
  EXPECT_EQ(options.goal.y, 4.0);
  // The goal was given as two numbers, so its heading falls back to zero.
  EXPECT_EQ(options.goalHeading, 0.0);
  EXPECT_EQ(options.safetyRadius, 1.0);
  EXPECT_EQ(options.velocity, 0.5);
  EXPECT_EQ(options.constB, 0.341);
  EXPECT_FALSE(options.json);
  EXPECT_TRUE(options.warnings);
  EXPECT_TRUE(options.svgPath.empty());
}

// Values that begin with a minus sign, such as -3.5 or -0, must be taken as values and not
// mistaken for options. Exponents count as well: 4e1 is 40.
TEST(PlanOptionsTest, EveryOptionIsTakenInAnyOrder) {
  const PlanOptions options =
      parsePlanOptions({"--json", "--goal", "-3.5,4e1,1.5707963267948966", "--velocity", "0.25",
                        "--map", "x.json", "--const-b", "0", "--safety-radius", "0.4", "--svg",
                        "out.svg", "--no-warnings", "--start", "-0,7"});
  EXPECT_EQ(options.goal.x, -3.5);
  EXPECT_EQ(options.goal.y, 40.0);
  EXPECT_EQ(options.goalHeading, 1.5707963267948966);
  EXPECT_EQ(options.velocity, 0.25);
  EXPECT_EQ(options.constB, 0.0);
  EXPECT_EQ(options.safetyRadius, 0.4);
  EXPECT_EQ(options.svgPath, "out.svg");
  EXPECT_TRUE(options.json);
  EXPECT_FALSE(options.warnings);
  // Zero and negative zero compare equal, so only the sign bit shows that "-0" was kept as
  // written.
  EXPECT_TRUE(std::signbit(options.start.x));
}

// Help is honoured even after an unknown option and without the required ones, both of which are
// errors otherwise.
TEST(PlanOptionsTest, HelpWinsOverEverythingElse) {
  EXPECT_TRUE(parsePlanOptions({"--bogus", "--help"}).help);
  EXPECT_TRUE(parsePlanOptions({"-h"}).help);
}

// The arguments form a complete command line of their own, and message is the exact text expected
// from what().
struct BadCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class PlanOptionsBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(PlanOptionsBadTest, IsRefusedWithItsReason) {
  try {
    parsePlanOptions(GetParam().args);
    // Reached only when nothing was thrown. An exception of another type is not caught here, and
    // gtest reports it as a failure.
    FAIL() << "accepted";
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// Messages quote the smallest faulty piece. For "1," that is the empty text after the comma, and
// for "1,two" just "two", but a wrong count of numbers quotes the whole value. Text that a C++
// number parser may accept, such as nan, inf or the overflowing 1e999, is refused as not finite.
// gtest needs the generated case names to be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    , PlanOptionsBadTest,
    ::testing::Values(
        BadCase{"Nothing", {}, "--map is required"},
        BadCase{"NoStart", {"--map", "m.json", "--goal", "1,2"}, "--start is required"},
        BadCase{"NoGoal", {"--map", "m.json", "--start", "1,2"}, "--goal is required"},
        BadCase{"UnknownOption", requiredAnd({"--speed", "1"}), "unknown option \"--speed\""},
        BadCase{"StrayArgument", requiredAnd({"office.json"}),
                "unexpected argument \"office.json\""},
        BadCase{"MissingValue", requiredAnd({"--velocity"}), "--velocity: missing value"},
        BadCase{"StartWithOneNumber",
                {"--map", "m", "--start", "1", "--goal", "1,2"},
                "--start: expected X,Y, got \"1\""},
        BadCase{"StartWithHeading",
                {"--map", "m", "--start", "1,2,3", "--goal", "1,2"},
                "--start: expected X,Y, got \"1,2,3\""},
        BadCase{"GoalWithFourNumbers",
                {"--map", "m", "--start", "1,2", "--goal", "1,2,3,4"},
                "--goal: expected X,Y or X,Y,HEADING, got \"1,2,3,4\""},
        BadCase{"EmptyCoordinate",
                {"--map", "m", "--start", "1,", "--goal", "1,2"},
                "--start: expected a finite number, got \"\""},
        BadCase{"WordForNumber",
                {"--map", "m", "--start", "1,2", "--goal", "1,two"},
                "--goal: expected a finite number, got \"two\""},
        BadCase{"TrailingGarbage", requiredAnd({"--const-b", "0.3x"}),
                "--const-b: expected a finite number, got \"0.3x\""},
        BadCase{"NotANumber", requiredAnd({"--safety-radius", "nan"}),
                "--safety-radius: expected a finite number, got \"nan\""},
        BadCase{"Infinite", requiredAnd({"--velocity", "inf"}),
                "--velocity: expected a finite number, got \"inf\""},
        BadCase{"Overflow", requiredAnd({"--velocity", "1e999"}),
                "--velocity: expected a finite number, got \"1e999\""}),
    itinerix::test::CaseName());

}  // namespace
}  // namespace itinerix
