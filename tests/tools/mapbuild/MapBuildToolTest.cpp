// Runs the itinerix-mapbuild executable: what it writes, prints and returns.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FloorPlanCases.h"
#include "MapFile.h"
#include "MapWarnings.h"
#include "component/AreasFromReply.h"
#include "path/PlanRoute.h"
#include "planner/RoutePlanner.h"
#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TextFile.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

// The status is the tool's exit code, or -1 when it did not exit by itself; err is what it wrote
// to standard error.
struct Outcome {
  int status = -1;
  std::string err;
};

// Runs the tool to its end with the given arguments, putting the path of the executable in front
// as the first one. Only standard error is captured, so a test of standard output has to launch
// the child itself, as the help test does.
Outcome runMapBuild(std::vector<std::string> args) {
  args.insert(args.begin(), ITINERIX_MAPBUILD_EXE);
  test::ChildLaunch launch;
  launch.args = args;
  launch.captured = test::Captured::kError;
  test::ChildProcess child(launch);
  const int status = child.waitForExit(test::Seconds(60));
  Outcome outcome;
  // The wait gives a raw status that has to be decoded. A failed wait or a child ended by a signal
  // becomes -1, which cannot be mistaken for the exit codes 0 and 2 the tests expect.
  outcome.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.err = child.log();
  return outcome;
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before the
// tool starts. Binary mode keeps line ends as given.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// GoogleTest makes a new fixture object for each test, so each has its own directory and the fixed
// file names do not clash.
class MapBuildToolTest : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return dir.path() + "/" + name; }
  test::TempDir dir;
};

// Two 4 by 4 rooms side by side that have the wall from (4, 0) to (4, 4) in common.
const std::string kTwoRooms =
    test::collection(test::polygonFeature("[" + test::rectangleRing(0, 0, 4, 4) + "]") + ", " +
                     test::polygonFeature("[" + test::rectangleRing(4, 0, 8, 4) + "]"));

// Converts the two rooms to a map and that map back to GeoJSON, comparing both files byte for
// byte. Without --connect the common wall becomes a link in each area, and its ends follow the
// outline of the area that holds it: (4, 0) to (4, 4) in area 1, the reverse in area 2. Ids start
// at 1 in the order of the features.
TEST_F(MapBuildToolTest, WritesTheMapAndItsGeoJson) {
  writeFile(file("plan.geojson"), kTwoRooms);
  const Outcome build = runMapBuild({file("plan.geojson"), "--out", file("map.json")});
  EXPECT_EQ(build.status, 0) << build.err;
  // A successful run must also be silent, so an unexpected warning fails here.
  EXPECT_EQ(build.err, "");
  EXPECT_EQ(test::readTextFile(file("map.json")),
            "{\n"
            "  \"tm\": {\"sec\": 0, \"nsec\": 0},\n"
            "  \"areas\": [\n"
            "    {\n"
            "      \"id\": 1, \"population\": 0,\n"
            "      \"vertexes\": [[0.0, 0.0], [4.0, 0.0], [4.0, 4.0], [0.0, 4.0]],\n"
            "      \"links\": [\n"
            "        {\"id\": 2, \"p1\": [4.0, 0.0], \"p2\": [4.0, 4.0]}\n"
            "      ]\n"
            "    },\n"
            "    {\n"
            "      \"id\": 2, \"population\": 0,\n"
            "      \"vertexes\": [[4.0, 0.0], [8.0, 0.0], [8.0, 4.0], [4.0, 4.0]],\n"
            "      \"links\": [\n"
            "        {\"id\": 1, \"p1\": [4.0, 4.0], \"p2\": [4.0, 0.0]}\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "}\n");
  // The way back closes each ring again by repeating its first vertex and turns each link into a
  // LineString with "from" and "to", after all the polygons.
  const Outcome back =
      runMapBuild({"--to-geojson", file("map.json"), "--out", file("map.geojson")});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(test::readTextFile(file("map.geojson")),
            "{\"type\": \"FeatureCollection\", \"features\": [\n"
            "{\"type\":\"Feature\",\"properties\":{\"id\":1,\"population\":0},\"geometry\":{"
            "\"type\":\"Polygon\","
            "\"coordinates\":[[[0.0,0.0],[4.0,0.0],[4.0,4.0],[0.0,4.0],[0.0,0.0]]]}},\n"
            "{\"type\":\"Feature\",\"properties\":{\"id\":2,\"population\":0},\"geometry\":{"
            "\"type\":\"Polygon\","
            "\"coordinates\":[[[4.0,0.0],[8.0,0.0],[8.0,4.0],[4.0,4.0],[4.0,0.0]]]}},\n"
            "{\"type\":\"Feature\",\"properties\":{\"from\":1,\"to\":2},\"geometry\":{\"type\":"
            "\"LineString\","
            "\"coordinates\":[[4.0,0.0],[4.0,4.0]]}},\n"
            "{\"type\":\"Feature\",\"properties\":{\"from\":2,\"to\":1},\"geometry\":{\"type\":"
            "\"LineString\","
            "\"coordinates\":[[4.0,4.0],[4.0,0.0]]}}\n"
            "]}\n");
}

// One run the tool must refuse; every case writes its plan text to plan.geojson, even when the
// arguments name another file.
struct BadRun {
  const char* name;
  std::string plan;               // written to plan.geojson
  std::vector<std::string> args;  // "@" stands for the temporary directory
  std::string message;            // "@" likewise
};

// The base fixture is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class MapBuildToolBadRunTest : public MapBuildToolTest,
                               public ::testing::WithParamInterface<BadRun> {
 protected:
  std::string expand(std::string text) const {
    // The search resumes behind the inserted path, so an "@" inside the directory name itself is
    // not expanded again.
    for (std::size_t at = text.find('@'); at != std::string::npos;
         at = text.find('@', at + dir.path().size())) {
      text.replace(at, 1, dir.path());
    }
    return text;
  }
};

// A refused run must exit with 2, print exactly the expected message and leave no output file
// behind.
TEST_P(MapBuildToolBadRunTest, ExitsWithTwoOneMessageAndNothingWritten) {
  writeFile(file("plan.geojson"), GetParam().plan);
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) {
    args.push_back(expand(arg));
  }
  const Outcome run = runMapBuild(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, expand(GetParam().message));
  EXPECT_FALSE(std::filesystem::exists(file("out.json")));
}

// Two kinds of message appear: faults in an input name the file, while faults in the arguments end
// with a pointer to --help. In SelfIntersectingRing the edges (0, 0)-(4, 4) and (4, 0)-(0, 4)
// cross at (2, 2). SnapWithGeoJson uses 0.1, a value inside the range, so what is refused is the
// combination of options, not the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapBuildToolBadRunTest,
    ::testing::Values(
        BadRun{"SelfIntersectingRing",
               test::collection(test::polygonFeature("[[[0, 0], [4, 4], [4, 0], [0, 4], [0, 0]]]")),
               {"@/plan.geojson", "--out", "@/out.json"},
               "itinerix-mapbuild: @/plan.geojson: features[0]: ring 0 intersects itself\n"},
        BadRun{"MissingPlan",
               kTwoRooms,
               {"@/none.geojson", "--out", "@/out.json"},
               "itinerix-mapbuild: @/none.geojson: cannot open: No such file or directory\n"},
        BadRun{"BadMapForGeoJson",
               "{\"areas\": 1}",
               {"--to-geojson", "@/plan.geojson", "--out", "@/out.json"},
               "itinerix-mapbuild: @/plan.geojson: areas: expected an array, got 1\n"},
        BadRun{"NoOutput",
               kTwoRooms,
               {"@/plan.geojson"},
               "itinerix-mapbuild: missing --out FILE\n(see itinerix-mapbuild --help)\n"},
        BadRun{"SnapOutOfRange",
               kTwoRooms,
               {"@/plan.geojson", "--out", "@/out.json", "--snap", "5"},
               "itinerix-mapbuild: --snap: expected metres from 0.000001 to 1, got \"5\"\n"
               "(see itinerix-mapbuild --help)\n"},
        BadRun{"UnknownConnect",
               kTwoRooms,
               {"@/plan.geojson", "--out", "@/out.json", "--connect", "walls"},
               "itinerix-mapbuild: --connect: expected shared or doors, got \"walls\"\n"
               "(see itinerix-mapbuild --help)\n"},
        BadRun{"SnapWithGeoJson",
               kTwoRooms,
               {"--to-geojson", "@/plan.geojson", "--out", "@/out.json", "--snap", "0.1"},
               "itinerix-mapbuild: --snap: not used with --to-geojson\n(see itinerix-mapbuild "
               "--help)\n"},
        BadRun{"TwoInputs",
               kTwoRooms,
               {"@/plan.geojson", "@/plan.geojson", "--out", "@/out.json"},
               "itinerix-mapbuild: \"@/plan.geojson\": only one input file\n(see itinerix-mapbuild "
               "--help)\n"}),
    itinerix::test::CaseName());

// The office example's floor plan, converted as the demo does it, answers
// the demo's route question as the hand-made office map does: the hall
// holds 200 persons, so the path takes the north corridor.
TEST_F(MapBuildToolTest, OfficeFloorPlanGivesTheCorridorDetour) {
  const Outcome build = runMapBuild(
      {ITINERIX_FLOORPLANS "/office.geojson", "--connect", "doors", "--out", file("office.json")});
  ASSERT_EQ(build.status, 0) << build.err;
  // Loading the result with the map reader also proves that the tool's output is a valid map file;
  // after that it must raise no warnings.
  const ZUV::TimedAreaInfo map = loadMapFile(file("office.json"));
  EXPECT_EQ(mapWarnings(map), std::vector<std::string>{});
  const RoutePlanner planner(areasFromReply(map), 0.5, 0.341);
  const PlanResult result = planRoute(planner, Vec2(2, 12), Vec2(44, 12), 0, 1.0, 0.5);
  ASSERT_EQ(result.status, PlanStatus::Planned);
  // The loop below indexes the waypoints by the five expected ones, so a different count has to
  // stop the test here.
  ASSERT_EQ(result.waypoints.size(), 5u);
  // The first and last points are the start and goal given to planRoute; the climb to y 23 between
  // x 10 and x 40 is the detour through the corridor. Coordinates are compared exactly, without a
  // tolerance.
  const std::vector<std::pair<double, double>> expected{
      {2, 12}, {4, 12}, {10, 23}, {40, 23}, {44, 12}};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(result.waypoints[k].x, expected[k].first) << "waypoint " << k;
    EXPECT_EQ(result.waypoints[k].y, expected[k].second) << "waypoint " << k;
  }
}

TEST_F(MapBuildToolTest, RefusesAPlanAboveTheSizeLimitUnread) {
  // resize_file works only on a file that exists, so an empty one is created first. The new size
  // is 67108864 bytes, which is 64 MiB, plus one.
  std::ofstream(file("huge.geojson")).close();
  std::filesystem::resize_file(file("huge.geojson"), (64u << 20) + 1);  // sparse: nothing to write
  const Outcome run = runMapBuild({file("huge.geojson"), "--out", file("out.json")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "itinerix-mapbuild: " + file("huge.geojson") + ": larger than 64 MiB\n");
  EXPECT_FALSE(std::filesystem::exists(file("out.json")));
}

// The help text goes to standard output, so this test captures that stream and does not use
// runMapBuild.
TEST_F(MapBuildToolTest, HelpNamesBothForms) {
  test::ChildLaunch launch;
  launch.args = {ITINERIX_MAPBUILD_EXE, "--help"};
  launch.captured = test::Captured::kOutput;
  test::ChildProcess child(launch);
  const int status = child.waitForExit(test::Seconds(60));
  // The order matters: WEXITSTATUS has a meaning only after WIFEXITED has confirmed a normal exit.
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Just the two usage lines are searched for, so the rest of the help can change freely.
  EXPECT_NE(child.log().find("usage: itinerix-mapbuild FLOORPLAN.geojson --out MAP.json"),
            std::string::npos);
  EXPECT_NE(child.log().find("itinerix-mapbuild --to-geojson MAP.json --out FILE.geojson"),
            std::string::npos);
}

}  // namespace
}  // namespace itinerix
