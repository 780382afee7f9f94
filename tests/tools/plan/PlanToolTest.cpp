// Runs the itinerix-plan executable and checks what it prints and returns.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

const std::string kMaps = ITINERIX_PLAN_TEST_MAPS;
const std::string kExamples = ITINERIX_EXAMPLE_MAPS;
// Has to stay below kMaps: objects in one file are initialised in the order of their definitions.
const std::string kThreeRooms = kMaps + "/three-rooms.json";

struct Outcome {
  // Stays at -1 when the command did not exit normally, a value no exit status can take.
  int status = -1;
  std::string out;
  std::string err;
};

// Yields an empty string for a file that cannot be opened, so a missing file shows up in the
// caller's comparison and not here.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Arguments are passed through the shell as written; the run is bounded.
Outcome runPlan(const std::string& args) {
  // A parameterised test has a slash in its name, as in "ExitsWithTwoAndOneMessage/BadNumber".
  // Left in, it would point the output files into a directory that does not exist.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name) {
    // The cast is needed because isalnum is undefined for negative char values.
    c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  // The process id keeps test processes that run in parallel apart, and the test name separates
  // tests within one process. Two runs in one test may share the names, since each run deletes its
  // files before it returns.
  const std::string base = ::testing::TempDir() + "plan-" + std::to_string(::getpid()) + "-" + name;
  // Standard output and standard error go to separate files, so a test can tell the result from
  // the log. A run that exceeds the 60 seconds is ended by timeout, which then returns 124.
  const std::string command = "timeout 60 " + std::string(ITINERIX_PLAN_EXE) + " " + args + " >" + base + ".out 2>" +
                              base + ".err";
  const int raw = std::system(command.c_str());
  Outcome outcome;
  // system() returns a wait status, not the exit code, so it has to be unpacked first.
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = slurp(base + ".out");
  outcome.err = slurp(base + ".err");
  std::remove((base + ".out").c_str());
  std::remove((base + ".err").c_str());
  return outcome;
}

// Borders x = 0 and x = 4, both 10 long: the crossing of x = 4 lies on the
// chord from (0, 3) to the goal and is dropped.
TEST(PlanToolTest, PlansThroughThreeRoomsWithTheComponentLog) {
  // From (0, 3) to (8, -3) the direction is (8, -6) with length 10, so the default speed of 0.5
  // splits into (0.4, -0.3) and the heading is atan2(-6, 8) = -0.643501. The last pose takes the
  // heading 1 given with the goal and has no velocity. The log lists the start as well, but counts
  // only the one waypoint in between.
  const Outcome run = runPlan("--map " + kThreeRooms + " --start -4,3 --goal 8,-3,1");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "Compute Global Path from ( -4, 3 ) to ( 8, -3 ).\n"
            "Number of Generated waypoints = 1\n"
            "route:\n"
            "( -4, 3 )\n"
            "( 0, 3 )\n"
            "( 8, -3 )\n"
            "\n");
  EXPECT_EQ(run.out,
            "status: Planned\n"
            "route: 1 2 3\n"
            "path:\n"
            "  ( 0, 3 ) heading -0.643501 velocity ( 0.4, -0.3, 0 )\n"
            "  ( 8, -3 ) heading 1 velocity ( 0, 0, 0 )\n");
}

TEST(PlanToolTest, JsonCarriesExactNumbers) {
  const Outcome run = runPlan("--map " + kThreeRooms + " --start -4,3 --goal 8,-3,1 --json");
  // Fatal, because parsing the output of a failed run would only hide the real message in run.err.
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json plan = nlohmann::json::parse(run.out);
  EXPECT_EQ(plan["status"], "Planned");
  EXPECT_EQ(plan["route"], nlohmann::json::parse("[1, 2, 3]"));
  // Each border is a base point and a direction that spans its full length: from (0, -5) by (0,
  // 10) ends at (0, 5).
  EXPECT_EQ(plan["borders"], nlohmann::json::parse("[{\"base\": [0.0, -5.0], \"direction\": [0.0, 10.0]},"
                                                   " {\"base\": [4.0, -5.0], \"direction\": [0.0, 10.0]}]"));
  EXPECT_EQ(plan["waypoints"], nlohmann::json::parse("[[-4.0, 3.0], [0.0, 3.0], [8.0, -3.0]]"));
  const nlohmann::json& path = plan["path"];
  ASSERT_EQ(path.size(), 2u);
  // The comparisons below have no tolerance. The expected values therefore go through atan2, cos
  // and sin and are then scaled by the speed, because a plain 0.4 could differ in the last bit.
  const double heading = std::atan2(-6.0, 8.0);
  EXPECT_EQ(path[0]["x"].get<double>(), 0.0);
  EXPECT_EQ(path[0]["y"].get<double>(), 3.0);
  EXPECT_EQ(path[0]["heading"].get<double>(), heading);
  EXPECT_EQ(path[0]["vx"].get<double>(), std::cos(heading) * 0.5);
  EXPECT_EQ(path[0]["vy"].get<double>(), std::sin(heading) * 0.5);
  EXPECT_EQ(path[0]["va"].get<double>(), 0.0);
  EXPECT_EQ(path[1], nlohmann::json::parse("{\"x\": 8.0, \"y\": -3.0, \"heading\": 1.0, \"vx\": 0.0, \"vy\": 0.0, \"va\": 0.0}"));
}

// A safety radius of 4 leaves y in [-1, 1] of each 10-long border: the
// look-ahead clamps to (4, 1), and the chord from the start to it crosses
// x = 0 at y = 2.5, clamped to (0, 1).
TEST(PlanToolTest, SafetyRadiusAndVelocityAreTheComponentParameters) {
  const Outcome run = runPlan("--map " + kThreeRooms + " --start -4,4 --goal 4.5,5 --safety-radius 4 --velocity 2 --json");
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json plan = nlohmann::json::parse(run.out);
  EXPECT_EQ(plan["route"], nlohmann::json::parse("[1, 2, 3]"));
  // Index 0 is the start itself, so index 1 is the crossing of the first border.
  EXPECT_EQ(plan["waypoints"][1], nlohmann::json::parse("[0.0, 1.0]"));
  const nlohmann::json& first = plan["path"][0];
  // The length of the velocity is the requested speed whatever the heading, so this holds without
  // knowing the direction.
  EXPECT_EQ(std::hypot(first["vx"].get<double>(), first["vy"].get<double>()), 2.0);
}

// The route line carries a remark in place of ids, and the path is the goal alone. Its heading is
// 0 because the goal was given without one.
TEST(PlanToolTest, StartAndGoalInOneAreaNeedNoWaypoints) {
  const Outcome run = runPlan("--map " + kThreeRooms + " --start -5,0 --goal -1,1");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "Compute Global Path from ( -5, 0 ) to ( -1, 1 ).\nNumber of Generated waypoints = 0\nroute:\n( -5, 0 )\n"
            "( -1, 1 )\n\n");
  EXPECT_EQ(run.out,
            "status: Planned\nroute: (start and goal share one area)\npath:\n"
            "  ( -1, 1 ) heading 0 velocity ( 0, 0, 0 )\n");
}

// log is the expected standard error and out the expected standard output, both compared whole.
struct FailureCase {
  const char* name;
  const char* args;
  const char* log;
  const char* out;
};

class PlanToolFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Status 1 means that the input was usable but no plan was found. The tool still reports the
// status on standard output, unlike with the unusable input of status 2.
TEST_P(PlanToolFailureTest, ExitsWithOneAndTheComponentText) {
  const Outcome run = runPlan("--map " + kThreeRooms + " " + GetParam().args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, GetParam().log);
  EXPECT_EQ(run.out, GetParam().out);
}

// OutOfArea names the point or points that lie in no area, while NoPath means that both lie in
// areas but no chain joins them. The goal (11, 0) is therefore outside, whereas (21, 1) is in an
// area that cannot be reached. The JSON form keeps its keys on failure and leaves the lists empty,
// and it is compared as text, so spacing and line breaks count.
INSTANTIATE_TEST_SUITE_P(
    , PlanToolFailureTest,
    ::testing::Values(
        FailureCase{"StartOutside", "--start 100,100 --goal 8,-3",
                    "Compute Global Path from ( 100, 100 ) to ( 8, -3 ).\n"
                    "Generated no waypoints (Coordinate is out of area)\n",
                    "status: OutOfArea\noutside every area: the start ( 100, 100 )\n"},
        FailureCase{"GoalOutside", "--start -4,3 --goal 11,0",
                    "Compute Global Path from ( -4, 3 ) to ( 11, 0 ).\n"
                    "Generated no waypoints (Coordinate is out of area)\n",
                    "status: OutOfArea\noutside every area: the goal ( 11, 0 )\n"},
        FailureCase{"BothOutside", "--start 100,100 --goal 11,0",
                    "Compute Global Path from ( 100, 100 ) to ( 11, 0 ).\n"
                    "Generated no waypoints (Coordinate is out of area)\n",
                    "status: OutOfArea\noutside every area: the start ( 100, 100 ) and the goal ( "
                    "11, 0 )\n"},
        FailureCase{
            "UnlinkedArea", "--start -4,3 --goal 21,1",
            "Compute Global Path from ( -4, 3 ) to ( 21, 1 ).\nGenerated no waypoints (no path)\n",
            "status: NoPath\n"},
        // With no speed nothing is entered from the start area.
        FailureCase{
            "ZeroVelocity", "--start -4,3 --goal 8,-3 --velocity 0",
            "Compute Global Path from ( -4, 3 ) to ( 8, -3 ).\nGenerated no waypoints (no path)\n",
            "status: NoPath\n"},
        FailureCase{
            "FailureAsJson", "--start 100,100 --goal 8,-3 --json",
            "Compute Global Path from ( 100, 100 ) to ( 8, -3 ).\n"
            "Generated no waypoints (Coordinate is out of area)\n",
            "{\n  \"status\": \"OutOfArea\",\n  \"start\": [100.0, 100.0],\n  \"goal\": [8.0, "
            "-3.0],\n"
            "  \"goalHeading\": 0.0,\n  \"safetyRadius\": 1.0, \"velocity\": 0.5, \"constB\": "
            "0.341,\n"
            "  \"route\": [],\n  \"borders\": [],\n  \"waypoints\": [],\n  \"path\": []\n}\n"}),
    itinerix::test::CaseName());

// Strings here, not literals as in FailureCase, because the expected texts are joined with the map
// directory at run time.
struct BadInputCase {
  const char* name;
  std::string args;
  std::string err;
};

class PlanToolBadInputTest : public ::testing::TestWithParam<BadInputCase> {};

// The exact comparison of standard error also proves that no planning log was printed before the
// message.
TEST_P(PlanToolBadInputTest, ExitsWithTwoAndOneMessage) {
  const Outcome run = runPlan(GetParam().args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, GetParam().err);
  EXPECT_EQ(run.out, "");
}

// Mistakes in the arguments end with a hint at --help, while trouble with a file names the file
// and gives no hint. UnwritableSvg uses a start and goal that can be planned, so the picture's
// path alone causes the failure.
INSTANTIATE_TEST_SUITE_P(
    , PlanToolBadInputTest,
    ::testing::Values(
        BadInputCase{"UnknownOption", "--map " + kThreeRooms + " --start 0,0 --goal 1,1 --fast",
                     "itinerix-plan: unknown option \"--fast\"\n(see itinerix-plan --help)\n"},
        BadInputCase{"BadNumber", "--map " + kThreeRooms + " --start 0,zero --goal 1,1",
                     "itinerix-plan: --start: expected a finite number, got \"zero\"\n(see "
                     "itinerix-plan --help)\n"},
        BadInputCase{
            "MissingMap", "--map " + kMaps + "/none.json --start 0,0 --goal 1,1",
            "itinerix-plan: " + kMaps + "/none.json: cannot open: No such file or directory\n"},
        BadInputCase{"MalformedMap", "--map " + kMaps + "/malformed.json --start 0,0 --goal 1,1",
                     "itinerix-plan: " + kMaps +
                         "/malformed.json: areas[1].links[0].p2: expected [x, y], got the "
                         "string \"oops\"\n"},
        BadInputCase{
            "UnwritableSvg",
            "--map " + kThreeRooms + " --start -4,3 --goal 8,-3 --svg " + kMaps + "/no/dir.svg",
            "itinerix-plan: " + kMaps + "/no/dir.svg: cannot open for writing\n"}),
    itinerix::test::CaseName());

TEST(PlanToolTest, HelpGoesToStandardOutput) {
  const Outcome run = runPlan("--help");
  EXPECT_EQ(run.status, 0);
  // rfind with position 0 tries only the very beginning, so this tests for a prefix without
  // searching the rest of the text.
  EXPECT_EQ(run.out.rfind("usage: itinerix-plan --map FILE --start X,Y --goal X,Y[,HEADING]", 0), 0u);
  EXPECT_EQ(run.err, "");
}

TEST(PlanToolTest, WarningsComeBeforeTheLogByDefault) {
  const Outcome run =
      runPlan("--map " + kExamples + "/corridor-grid.json --start 0,0 --goal 30,30");
  EXPECT_EQ(run.status, 0);
  // The speed is the default velocity less constB times the density: 40 / 24 = 1.66667, and 0.5 -
  // 0.341 * 1.66667 = -0.0683333. As it is not positive, the area cannot be left for a neighbour.
  // The warning and the first log line are matched as one prefix, which fixes their order.
  EXPECT_EQ(run.err.rfind("warning: area 20 (id 111): density 1.66667 (population 40 on 24) leaves the speed "
                          "-0.0683333 under the default parameters; no neighbour is entered from it\n"
                          "Compute Global Path from ( 0, 0 ) to ( 30, 30 ).\n",
                          0),
            0u)
      << run.err;
}

TEST(PlanToolTest, NoWarningsLeavesOnlyTheLog) {
  const Outcome run =
      runPlan("--map " + kExamples + "/corridor-grid.json --start 0,0 --goal 30,30 --no-warnings");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err.rfind("Compute Global Path from ( 0, 0 ) to ( 30, 30 ).\n", 0), 0u) << run.err;
  // The prefix check above covers only the start of the text; this one rules out a warning further
  // down.
  EXPECT_EQ(run.err.find("warning: "), std::string::npos) << run.err;
}

TEST(PlanToolTest, SvgShowsTheMapTheChainAndThePath) {
  const std::string svg = ::testing::TempDir() + "office-plan.svg";
  const Outcome run = runPlan("--map " + kExamples + "/office.json --start 2,12 --goal 44,12,0 --svg " + svg);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string picture = slurp(svg);
  std::remove(svg.c_str());
  EXPECT_EQ(picture.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  // The parts are looked up independently, so their order in the picture is not checked. The
  // arrows in the chain are matched as UTF-8, the encoding the XML header declares.
  for (const char* part : {"<g id=\"areas\"", "<g id=\"chain\"", "<g id=\"links\"", "<g id=\"crossed-borders\"",
                           "<g id=\"path\"", "<g id=\"waypoints\"", "<g id=\"start-goal\"", "<g id=\"legend\"",
                           "area chain: 1 \u2192 2 \u2192 6 \u2192 7 \u2192 5", ">id 3 (200)</text>"}) {
    EXPECT_NE(picture.find(part), std::string::npos) << part;
  }
  // The closing tag and its newline are seven characters, so nothing may follow them.
  EXPECT_EQ(picture.substr(picture.size() - 7), "</svg>\n");
}

// The picture of a run, read back.
std::string planPicture(const std::string& query) {
  // The name is the same for each call within one process. That works because the file is read and
  // removed before the next call writes it.
  const std::string svg =
      ::testing::TempDir() + "plan-picture-" + std::to_string(::getpid()) + ".svg";
  const Outcome run =
      runPlan("--map " + kExamples + "/office.json " + query + " --no-warnings --svg " + svg);
  const std::string picture = slurp(svg);
  std::remove(svg.c_str());
  // Status 1 is allowed, since a start outside the map gives no plan but must still give a
  // picture. Status 2 would mean that the tool refused its input.
  EXPECT_NE(run.status, 2) << run.err;
  return picture;
}

// The part of the picture from `<g id="NAME"` to its end.
std::string group(const std::string& picture, const std::string& name) {
  const std::size_t from = picture.find("<g id=\"" + name + "\"");
  // The first closing tag ends the part, so this only suits groups that contain no further group.
  // The closing tag is left out of the result.
  const std::size_t to = picture.find("</g>", from);
  // Without the check substr would throw for a group that is missing; callers get an empty string
  // instead.
  return from == std::string::npos ? std::string() : picture.substr(from, to - from);
}

// x and y of the text element that reads text.
std::pair<double, double> textAt(const std::string& picture, const std::string& text) {
  // The brackets make the match cover the element's entire text, so looking for W2 does not find
  // W20.
  const std::size_t end = picture.find(">" + text + "</text>");
  // Searches backwards from the text to the nearest opening tag, which is the one that belongs to
  // it.
  const std::size_t start = picture.rfind("<text ", end);
  double x = NAN;
  double y = NAN;
  // Both positions need checking, because with end not found rfind would search from the end of
  // the picture and return an unrelated element. The coordinates then stay NaN, which callers test
  // for.
  if (end != std::string::npos && start != std::string::npos) {
    // Works only while x and y are the first two attributes, in this order.
    std::sscanf(picture.c_str() + start, "<text x=\"%lf\" y=\"%lf\"", &x, &y);
  }
  return {x, y};
}

TEST(PlanToolTest, SvgKeepsTheMapsScaleWhenAPointLiesOutsideIt) {
  const std::string inside = planPicture("--start 2,12 --goal 44,12,0");
  const std::string outside = planPicture("--start -30,-20 --goal 44,12,0");
  // Two missing groups would both be empty and compare equal, so the next check needs this one.
  ASSERT_FALSE(group(inside, "areas").empty());
  EXPECT_EQ(group(outside, "areas"), group(inside, "areas"));
  // The text before the definitions includes the opening svg tag, so its attributes must not
  // depend on the outlying point either.
  EXPECT_EQ(outside.substr(0, outside.find("<defs>")), inside.substr(0, inside.find("<defs>")));
  EXPECT_NE(outside.find(">(-30, -20) outside the map</text>"), std::string::npos);
}

// The corridor route's path runs along the corridor areas 6 and 7 at one
// height; their labels leave it room, and the waypoint labels leave the
// crossed (vertical) borders room.
TEST(PlanToolTest, SvgLabelsStayOffThePathAndTheCrossedBorders) {
  const std::string picture = planPicture("--start 2,12 --goal 44,12,0");
  const std::pair<double, double> w2 = textAt(picture, "W2");
  const std::pair<double, double> w3 = textAt(picture, "W3");
  // W2's marker: the path runs from it to W3 at its height.
  const std::string waypoints = group(picture, "waypoints");
  double pathY = NAN;
  // Starts one character past the first circle to find the second. With no circle at all the inner
  // search returns npos, adding 1 wraps to 0, and the outer search fails too, which the assertion
  // catches.
  const std::size_t second = waypoints.find("<circle", waypoints.find("<circle") + 1);
  ASSERT_NE(second, std::string::npos);
  double cx = NAN;
  // cx is read only to get to cy, the height of the path.
  std::sscanf(waypoints.c_str() + second, "<circle cx=\"%lf\" cy=\"%lf\"", &cx, &pathY);
  for (const char* label : {"id 6 (1)", "id 7 (0)"}) {
    const std::pair<double, double> at = textAt(picture, label);
    ASSERT_FALSE(std::isnan(at.second)) << label;
    // The baseline of a 13-pixel text at least 4 pixels above the path, or its top below it.
    EXPECT_TRUE(at.second < pathY - 4 || at.second - 13 > pathY + 4)
        << label << " at " << at.second;
  }
  const std::string crossed = group(picture, "crossed-borders");
  for (const std::pair<double, double>& label : {w2, w3}) {
    ASSERT_FALSE(std::isnan(label.first));
    // W2 and W3 lie on vertical borders: the label's centre is off to one side.
    char border[64];
    // The lookup is textual: a label centred at 120 would be searched for as x1="120.00" among the
    // crossed borders, and finding it would mean that the label sits on one.
    std::snprintf(border, sizeof border, "x1=\"%.2f\"", label.first);
    EXPECT_EQ(crossed.find(border), std::string::npos) << label.first;
  }
}

}  // namespace
