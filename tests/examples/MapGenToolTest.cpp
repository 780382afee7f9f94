// Runs the itinerix-mapgen executable: its error lines name the option.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/ChildProcess.h"

namespace itinerix::test {
namespace {

using itinerix::test::operator<<;

// One option to append to a working command line, with the exact line the tool has to print about
// it.
struct BadOptionCase {
  const char* name;
  std::vector<std::string> args;
  const char* firstLine;  // of standard error
};

class MapGenBadOption : public ::testing::TestWithParam<BadOptionCase> {};

TEST_P(MapGenBadOption, NamesTheOptionAndExitsWithTwo) {
  ChildLaunch launch;
  // This base command is the same for all cases, so the appended option is what the tool objects
  // to. Its four areas also set the limit for the columns case.
  launch.args = {ITINERIX_MAPGEN_EXE, "--areas", "4", "--seed", "1"};
  launch.args.insert(launch.args.end(), GetParam().args.begin(), GetParam().args.end());
  launch.captured = Captured::kError;
  ChildProcess mapgen(launch);
  const int status = mapgen.waitForExit(Seconds(30));
  // WEXITSTATUS has a meaning only after a normal exit, so a tool killed by a signal has to stop
  // the test here.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string log = mapgen.log();
  // Only the first line is compared, so further output may follow it. Without a line break, find
  // gives npos and substr takes the whole log.
  EXPECT_EQ(log.substr(0, log.find('\n')), GetParam().firstLine) << log;
}

// Zero tests the open end of the cell size range, and "nan" a value for which every ordered
// comparison is false. With four areas the column limit is max(4, 1) = 4, so 5 is the smallest
// count above it.
INSTANTIATE_TEST_SUITE_P(
    Options, MapGenBadOption,
    ::testing::Values(
        BadOptionCase{"JitterAboveItsRange",
                      {"--jitter", "0.5"},
                      "itinerix-mapgen: --jitter: expected a number in [0, 0.2], got \"0.5\""},
        BadOptionCase{"NegativeJitter",
                      {"--jitter", "-0.1"},
                      "itinerix-mapgen: --jitter: expected a number in [0, 0.2], got \"-0.1\""},
        BadOptionCase{"ZeroCellSize",
                      {"--cell-size", "0"},
                      "itinerix-mapgen: --cell-size: expected a number in (0, 10000], got \"0\""},
        BadOptionCase{"NaNDensity",
                      {"--max-density", "nan"},
                      "itinerix-mapgen: --max-density: expected a number in [0, 1.4], got \"nan\""},
        BadOptionCase{"ShareAboveOne",
                      {"--crowded-share", "2"},
                      "itinerix-mapgen: --crowded-share: expected a number in [0, 1], got \"2\""},
        BadOptionCase{"MoreColumnsThanAreas",
                      {"--columns", "5"},
                      "itinerix-mapgen: --columns: expected at most max(--areas, 1) = 4, got 5"}),
    itinerix::test::CaseName());

}  // namespace
}  // namespace itinerix::test
