/*
 * Drives MapFileWatcher::check through sequences of file changes and verifies what it reports
 * after each one. A table of steps writes, removes or keeps a file in a temporary directory, and
 * one watcher per case carries its memory from step to step. Loaded maps and their warnings are
 * measured against loadMapFile and mapWarnings on the same file, failures against a fixed message
 * or the reader's own. Separate tests cover file order, an empty path, a directory and switching
 * between two paths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MapFile.h"
#include "MapFileWatcher.h"
#include "MapFiles.h"
#include "MapWarnings.h"
#include "support/CaseName.h"

namespace itinerix::test {
namespace {

using itinerix::test::operator<<;

// What happens to the file before a check, and what the check must say.
enum class Change { Keep, Write, Remove };

struct Step {
  Change change;
  std::string text;  // for Write
  MapCheckOutcome outcome;
  // Holds the part after the path; the test puts the path and a colon in front.
  std::string error = "";  // Failed: the exact message; empty means "what the reader says"
};

struct WatchCase {
  const char* name;
  std::vector<Step> steps;
};

const std::string kMissingError = "cannot open: No such file or directory";

// Unchanged also follows a failure: in BrokenChangeIsReportedOnceAndRecovers the Keep step repeats
// the check on the same broken file and must not give a second Failed.
// MissingFileIsReportedOnceAndLoadsWhenItAppears starts with Remove in a new directory, so the
// watcher has never seen the file when it first fails.
std::vector<WatchCase> watchCases() {
  return {
      {"FirstCheckLoads", {{Change::Write, twoRoomMap(5), MapCheckOutcome::Loaded}}},
      {"SameFileIsUnchanged",
       {{Change::Write, twoRoomMap(5), MapCheckOutcome::Loaded},
        {Change::Keep, "", MapCheckOutcome::Unchanged}}},
      // Same bytes written again: new time stamps, nothing to report.
      {"RewriteOfSameBytesIsUnchanged",
       {{Change::Write, twoRoomMap(5), MapCheckOutcome::Loaded},
        {Change::Write, twoRoomMap(5), MapCheckOutcome::Unchanged}}},
      // Same size, within one time-stamp tick: still seen.
      {"QuickSameSizeRewriteIsSeen",
       {{Change::Write, twoRoomMap(5), MapCheckOutcome::Loaded},
        {Change::Write, twoRoomMap(6), MapCheckOutcome::Loaded},
        {Change::Write, twoRoomMap(7), MapCheckOutcome::Loaded}}},
      {"BrokenChangeIsReportedOnceAndRecovers",
       {{Change::Write, twoRoomMap(5), MapCheckOutcome::Loaded},
        {Change::Write, brokenMap(), MapCheckOutcome::Failed},
        {Change::Keep, "", MapCheckOutcome::Unchanged},
        {Change::Write, twoRoomMap(6), MapCheckOutcome::Loaded}}},
      {"MissingFileIsReportedOnceAndLoadsWhenItAppears",
       {{Change::Remove, "", MapCheckOutcome::Failed, kMissingError},
        {Change::Keep, "", MapCheckOutcome::Unchanged},
        {Change::Write, twoRoomMap(5), MapCheckOutcome::Loaded}}},
      {"RemovedFileFails",
       {{Change::Write, twoRoomMap(5), MapCheckOutcome::Loaded},
        {Change::Remove, "", MapCheckOutcome::Failed, kMissingError}}},
      {"MapWithWarningsLoads", {{Change::Write, oddMap(), MapCheckOutcome::Loaded}}},
  };
}

class MapFileWatcherTest : public testing::TestWithParam<WatchCase> {};

TEST_P(MapFileWatcherTest, ReportsEachChangeOnce) {
  MapDirectory dir;
  const std::string path = dir.path("map.json");
  // Must live across the steps, since Unchanged has a meaning only relative to the previous check.
  MapFileWatcher watcher;
  for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
    const Step& step = GetParam().steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    if (step.change == Change::Write) dir.write("map.json", step.text);
    if (step.change == Change::Remove) dir.remove("map.json");
    const MapCheck check = watcher.check(path);
    // Stops the case at the first wrong outcome, because later steps build on the watcher's state.
    // After it, the expected outcome used in the switch equals the actual one.
    ASSERT_EQ(check.outcome, step.outcome) << check.error;
    switch (step.outcome) {
      case MapCheckOutcome::Unchanged:
        EXPECT_EQ(check.map, nullptr);
        break;
      case MapCheckOutcome::Loaded: {
        // Exactly what the file says, and the planner warnings of that map.
        const ZUV::TimedAreaInfo expected = loadMapFile(path);
        // Fatal, because the next line dereferences the map.
        ASSERT_NE(check.map, nullptr);
        EXPECT_EQ(formatMapText(*check.map), formatMapText(expected));
        EXPECT_EQ(check.warnings, mapWarnings(expected));
        break;
      }
      case MapCheckOutcome::Failed:
        EXPECT_EQ(check.map, nullptr);
        if (!step.error.empty()) {
          EXPECT_EQ(check.error, path + ": " + step.error);
        } else {
          // The catch block compares the message and then rethrows, so that EXPECT_THROW still
          // sees the exception. If the reader accepts the file, nothing is thrown and the
          // expectation fails, which also catches a watcher that rejects a readable map.
          EXPECT_THROW(
              try { loadMapFile(path); } catch (const MapFileError& e) {
                EXPECT_EQ(check.error, e.what());
                throw;
              },
              MapFileError);
        }
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, MapFileWatcherTest, testing::ValuesIn(watchCases()),
                         itinerix::test::CaseName());

TEST(MapFileWatcher, OddMapIsKeptInFileOrderWithItsWarnings) {
  MapDirectory dir;
  dir.write("odd.json", oddMap());
  // The watcher is a temporary and is gone after this statement, yet the map is read below: a
  // check result must stay valid without its watcher.
  const MapCheck check = MapFileWatcher().check(dir.path("odd.json"));
  ASSERT_EQ(check.outcome, MapCheckOutcome::Loaded);
  ASSERT_EQ(check.map->data.length(), 3u);
  // The ids 30, 10, 20 are in neither ascending nor descending order, so sorting them would be
  // noticed.
  EXPECT_EQ(check.map->data[0].id, 30);
  EXPECT_EQ(check.map->data[1].id, 10);
  EXPECT_EQ(check.map->data[2].id, 20);
  EXPECT_EQ(check.map->data[1].vertexes.length(), 5u);
  EXPECT_EQ(check.map->tm.sec, 7u);
  EXPECT_EQ(check.map->tm.nsec, 9u);
  EXPECT_FALSE(check.warnings.empty());
}

TEST(MapFileWatcher, EmptyPathFailsOnce) {
  MapFileWatcher watcher;
  const MapCheck first = watcher.check("");
  EXPECT_EQ(first.outcome, MapCheckOutcome::Failed);
  EXPECT_EQ(first.error, "no map file configured (parameter map_file is empty)");
  // A repeated failure with the same cause counts as nothing new, just as with a missing file.
  EXPECT_EQ(watcher.check("").outcome, MapCheckOutcome::Unchanged);
}

TEST(MapFileWatcher, ADirectoryIsNotAMap) {
  MapDirectory dir;
  // An empty name yields the path of the directory itself, which exists, so the error must differ
  // from the one for a missing file.
  const std::string path = dir.path("");
  const MapCheck check = MapFileWatcher().check(path);
  EXPECT_EQ(check.outcome, MapCheckOutcome::Failed);
  EXPECT_EQ(check.error, path + ": cannot read: is a directory");
}

TEST(MapFileWatcher, SwitchingFilesLoadsEachOnTheSwitch) {
  MapDirectory dir;
  dir.write("a.json", twoRoomMap(1));
  dir.write("b.json", twoRoomMap(2));
  MapFileWatcher watcher;
  ASSERT_EQ(watcher.check(dir.path("a.json")).outcome, MapCheckOutcome::Loaded);
  const MapCheck b = watcher.check(dir.path("b.json"));
  ASSERT_EQ(b.outcome, MapCheckOutcome::Loaded);
  EXPECT_EQ(b.map->data[1].population, 2);
  // a.json has not changed since its first check, but returning to it must load it again:
  // Unchanged applies to the path checked last, not to each path seen before. The populations 2
  // and 1 show that the map comes from the file just named.
  const MapCheck a = watcher.check(dir.path("a.json"));
  ASSERT_EQ(a.outcome, MapCheckOutcome::Loaded);
  EXPECT_EQ(a.map->data[1].population, 1);
}

}  // namespace
}  // namespace itinerix::test
