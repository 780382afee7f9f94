// The planning cycle of a hosted Itinerix, driven and observed through
// connected ports as its peers would.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ItinerixFixture.h"
#include "MapBuilder.h"
#include "ToolCalls.h"
#include "component/MillisecondTick.h"
#include "support/CaseName.h"

namespace itinerix::test {
namespace {

using itinerix::test::operator<<;

// These texts must match the component's output to the letter, "conected" included: cycles are
// counted and whole logs compared by them.
const char* const kNotConnected = "Service port is not conected with service provider.\n";
const char* const kNotActivated = "Service provider is not activated.\n";
const std::string kOutOfArea = "Generated no waypoints (Coordinate is out of area)\n";

// Takes the coordinates as text, so that a case also fixes how the numbers are printed, such as
// "8, 7.5".
std::string planStart(const char* start, const char* goal) {
  return std::string("Compute Global Path from ( ") + start + " ) to ( " + goal + " ).\n";
}

// The log from its first "Compute Global Path" line on.
std::string fromPlanStart(const std::string& log) {
  const std::size_t at = log.find("Compute Global Path");
  // With no such line the result is empty and the caller's comparison fails; substr at npos would
  // throw instead.
  return at == std::string::npos ? std::string() : log.substr(at);
}

// The cases fill this by position, so the order of the members matters.
struct PathElement {
  double x, y, heading, vx, vy, va;
};

void expectPath(const VEQ::TimedPoseVel2DSeq& path, const std::vector<PathElement>& expected) {
  // Stops here on a different length, because the loop indexes expected by the path's length. Only
  // this helper is left; the calling test goes on.
  ASSERT_EQ(path.data.length(), expected.size());
  for (CORBA::ULong k = 0; k < path.data.length(); ++k) {
    const RTC::PoseVel2D& e = path.data[k];
    // Exact equality is intended: the expected values must come from the same arithmetic as the
    // component's, not from rounded constants.
    EXPECT_EQ(e.pose.position.x, expected[k].x) << k;
    EXPECT_EQ(e.pose.position.y, expected[k].y) << k;
    EXPECT_EQ(e.pose.heading, expected[k].heading) << k;
    EXPECT_EQ(e.velocities.vx, expected[k].vx) << k;
    EXPECT_EQ(e.velocities.vy, expected[k].vy) << k;
    EXPECT_EQ(e.velocities.va, expected[k].va) << k;
  }
  EXPECT_EQ(path.id.length(), 0U);
  EXPECT_EQ(path.error.length(), 0U);
}

// Leg headings and velocities of the L-shaped map's route from (5, 5) to
// (15, 15) at speed v, computed as the path assembly computes them.
std::vector<PathElement> lShapedPath(double v, double goalHeading) {
  // A waypoint carries the heading of the leg that leaves it: (10, 9) to (11, 10) is the vector
  // (1, 1), and (11, 10) to (15, 15) is (4, 5), hence atan2(5, 4).
  const double h1 = std::atan2(1.0, 1.0);
  const double h2 = std::atan2(5.0, 4.0);
  // The start is not part of the path. The speed is split along the heading, so at v = 0.5 the
  // first element has vx = vy = about 0.354; the goal has its own heading and zero velocity.
  return {{10, 9, h1, std::cos(h1) * v, std::sin(h1) * v, 0},
          {11, 10, h2, std::cos(h2) * v, std::sin(h2) * v, 0},
          {15, 15, goalHeading, 0, 0, 0}};
}

// The count of 2 covers the bends alone, while the route below it also lists the start and the
// goal.
const char* const kLShapedLog =
    "Compute Global Path from ( 5, 5 ) to ( 15, 15 ).\n"
    "Number of Generated waypoints = 2\n"
    "route:\n"
    "( 5, 5 )\n"
    "( 10, 9 )\n"
    "( 11, 10 )\n"
    "( 15, 15 )\n"
    "\n";

using ItinerixCycle = ItinerixFixture;

TEST_F(ItinerixCycle, UnconnectedServiceHoldsSamplesUntilItIsConnected) {
  service().serve(lShapedMap());
  disconnectService();
  // Lets the component notice the disconnection first, so that the log after the mark begins in
  // the unconnected state.
  ASSERT_TRUE(waitForLoggedCycles(kNotConnected, 2));
  m_stderr->mark();
  // Each sample has its own x, which lets the log tell later which of them was planned from.
  for (int i = 1; i <= 5; ++i) sendStart(i, 1);
  sendGoals({{15, 15, 1.0}});
  // Cycles have to pass with the samples waiting; otherwise the empty results below would prove
  // nothing.
  ASSERT_TRUE(waitForLoggedCycles(kNotConnected, 2));
  collect();
  EXPECT_TRUE(m_statuses.empty());
  EXPECT_TRUE(m_paths.empty());
  EXPECT_EQ(service().areaInfoCalls(), 0);
  // One line per cycle and nothing else.
  const std::string log = m_stderr->sinceMark();
  // Any other text would make the log longer than the number of lines times the length of one.
  EXPECT_EQ(log.size(), std::string(kNotConnected).size() *
                            static_cast<std::size_t>(m_stderr->countSinceMark(kNotConnected)));

  connectService();
  ASSERT_TRUE(waitForStatuses(1));
  // Gives a second plan the time to show up, in case the queued samples were spread over several
  // cycles.
  ASSERT_TRUE(waitForQuietCycle());
  collect();
  // All five queued start samples went into one cycle; the fifth is planned from.
  EXPECT_EQ(m_statuses.size(), 1U);
  // rfind from position 0 can match only at the beginning, so this tests a prefix: the first plan
  // must start at (5, 1).
  EXPECT_EQ(fromPlanStart(m_stderr->sinceMark()).rfind(planStart("5, 1", "15, 15"), 0), 0U);
  EXPECT_STREQ(m_statuses[0].data, "Itinerix:SUCCESS");
}

TEST_F(ItinerixCycle, InactiveProviderHoldsSamplesUntilItIsActive) {
  service().serve(lShapedMap());
  // The ports stay connected; the provider is merely inactive, which the component reports with
  // its other message.
  ASSERT_TRUE(deactivate(peer()));
  ASSERT_TRUE(waitForLoggedCycles(kNotActivated, 2));
  sendStart(5, 5);
  sendGoals({{15, 15, 1.0}});
  ASSERT_TRUE(waitForLoggedCycles(kNotActivated, 2));
  collect();
  EXPECT_TRUE(m_statuses.empty());
  EXPECT_EQ(service().areaInfoCalls(), 0);

  // Marked before the activation, as the plan may be logged as soon as the provider is active.
  m_stderr->mark();
  ASSERT_TRUE(activate(peer()));
  ASSERT_TRUE(waitForStatuses(1));
  // Lines about the inactive provider can still follow the mark, so the comparison begins at the
  // plan.
  EXPECT_EQ(fromPlanStart(m_stderr->sinceMark()), kLShapedLog);
}

struct ArrivalOrder {
  const char* name;
  bool startFirst;

  // GoogleTest finds this through the argument's type and prints the case name instead of the
  // bytes of the struct.
  friend void PrintTo(const ArrivalOrder& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter to a fixture that is already a test class; TestWithParam
// would bring in a second Test base.
class ItinerixArrival : public ItinerixFixture, public ::testing::WithParamInterface<ArrivalOrder> {
 protected:
  void sendFirst() { GetParam().startFirst ? sendStart(5, 5) : sendGoals({{15, 15, 1.0}}); }
  void sendSecond() { GetParam().startFirst ? sendGoals({{15, 15, 1.0}}) : sendStart(5, 5); }
};

TEST_P(ItinerixArrival, PlansOnlyOnceBothInputsArrivedAfterEachActivation) {
  service().serve(lShapedMap());
  sendFirst();
  // A lone input is shown to plan nothing only after a cycle has had the chance to read it.
  ASSERT_TRUE(waitForQuietCycle());
  collect();
  EXPECT_TRUE(m_statuses.empty());
  sendSecond();
  ASSERT_TRUE(waitForStatuses(1));

  // A cycle without new samples publishes nothing.
  ASSERT_TRUE(waitForQuietCycle());
  collect();
  EXPECT_EQ(m_statuses.size(), 1U);

  // Deactivation publishes nothing, and after re-activation both inputs
  // are awaited again.
  ASSERT_TRUE(deactivate(itinerix()));
  ASSERT_TRUE(activate(itinerix()));
  collect();
  EXPECT_EQ(m_statuses.size(), 1U);
  // Sent in the same order as before: if the other input had survived the deactivation, this one
  // would trigger a plan and a second status.
  sendFirst();
  ASSERT_TRUE(waitForQuietCycle());
  collect();
  EXPECT_EQ(m_statuses.size(), 1U);
  sendSecond();
  ASSERT_TRUE(waitForStatuses(2));
  EXPECT_EQ(m_paths.size(), 2U);
  // One fetch for each of the two plans, and none for the cycles that had a single input.
  EXPECT_EQ(service().areaInfoCalls(), 2);
}

INSTANTIATE_TEST_SUITE_P(Orders, ItinerixArrival,
                         ::testing::Values(ArrivalOrder{"StartFirst", true},
                                           ArrivalOrder{"GoalFirst", false}),
                         itinerix::test::CaseName());

TEST_F(ItinerixCycle, ThreeAreaRouteLogsAndPublishesItsBends) {
  service().serve(lShapedMap());
  sendStart(5, 5);
  // Taken before the goals are sent, because they complete the inputs and the cycle may plan at
  // once.
  const std::uint32_t before = millisecondTick();
  // Only the first goal pose is planned for.
  sendGoals({{15, 15, 1.0}, {100, 100, 2.0}, {-3, 4, 3.0}});
  ASSERT_TRUE(waitForStatuses(1));
  const std::uint32_t after = millisecondTick();

  EXPECT_EQ(m_stderr->sinceMark(), kLShapedLog);
  ASSERT_EQ(m_paths.size(), 1U);
  expectPath(m_paths[0], lShapedPath(0.5, 1.0));
  // The path itself is published with a zero stamp, unlike the status.
  EXPECT_EQ(m_paths[0].tm.sec, 0U);
  EXPECT_EQ(m_paths[0].tm.nsec, 0U);
  EXPECT_STREQ(m_statuses[0].data, "Itinerix:SUCCESS");
  // The status carries this cycle's millisecond tick.
  const RTC::Time stamp = m_statuses[0].tm;
  EXPECT_EQ(stamp.nsec % 1000000U, 0U);
  // Puts the tick together again from its parts: 12 s and 345000000 ns give 12 * 1000 + 345 =
  // 12345.
  const std::uint32_t tick = stamp.sec * 1000U + stamp.nsec / 1000000U;
  // Unsigned differences stay correct when the counter wraps: with before at 4294967290 and a tick
  // of 4, the difference is 10.
  EXPECT_LE(static_cast<std::uint32_t>(tick - before), static_cast<std::uint32_t>(after - before));
  EXPECT_EQ(service().areaInfoCalls(), 1);
}

TEST_F(ItinerixCycle, SameAreaRouteGoesStraightToTheGoal) {
  service().serve(lShapedMap());
  sendStart(2, 3);
  sendGoals({{8, 7.5, 0.25}});
  ASSERT_TRUE(waitForStatuses(1));
  EXPECT_EQ(m_stderr->sinceMark(),
            planStart("2, 3", "8, 7.5") +
                "Number of Generated waypoints = 0\nroute:\n( 2, 3 )\n( 8, 7.5 )\n\n");
  ASSERT_EQ(m_paths.size(), 1U);
  // Without bends the goal is the whole path, with the requested heading and no velocity.
  expectPath(m_paths[0], {{8, 7.5, 0.25, 0, 0, 0}});
  EXPECT_STREQ(m_statuses[0].data, "Itinerix:SUCCESS");
}

TEST_F(ItinerixCycle, EmptyGoalListStopsTheRobotWithoutFetchingTheMap) {
  service().serve(lShapedMap());
  sendStart(5, 5);
  sendGoals({{15, 15, 1.0}});
  ASSERT_TRUE(waitForStatuses(1));
  // Copied now to compare with the stamp of the stop, which must not be a new one.
  const RTC::Time planned = m_statuses[0].tm;

  m_stderr->mark();
  // No start is sent along: the one already received in this activation still counts, so the goal
  // list alone causes a cycle with output.
  sendGoals({});
  ASSERT_TRUE(waitForStatuses(2));
  const char* const stopLog =
      "Number of Generated waypoints = 0\nAn empty path was output to stop the robot.\n";
  EXPECT_EQ(m_stderr->sinceMark(), stopLog);
  ASSERT_EQ(m_paths.size(), 2U);
  EXPECT_EQ(m_paths[1].data.length(), 0U);
  EXPECT_STREQ(m_statuses[1].data, "Itinerix:SUCCESS");
  // The stop keeps the stamp of the last planning branch.
  EXPECT_EQ(m_statuses[1].tm.sec, planned.sec);
  EXPECT_EQ(m_statuses[1].tm.nsec, planned.nsec);

  // A new start while the newest goal list is empty stops again.
  m_stderr->mark();
  sendStart(6, 6);
  ASSERT_TRUE(waitForStatuses(3));
  EXPECT_EQ(m_stderr->sinceMark(), stopLog);
  EXPECT_EQ(m_paths[2].data.length(), 0U);
  // The single fetch belongs to the first plan; neither stop asked for the map.
  EXPECT_EQ(service().areaInfoCalls(), 1);
}

struct FailureCase {
  const char* name;
  ZUV::TimedAreaInfo map;
  Pose start;
  Pose goal;
  // The complete expected log, so an additional line fails the case as well.
  std::string log;

  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class ItinerixFailure : public ItinerixFixture,
                        public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ItinerixFailure, PublishesAnEmptyPathAndFailed) {
  const FailureCase& c = GetParam();
  service().serve(c.map);
  // The heading of the start pose is not sent; the cases leave it at 0.
  sendStart(c.start.x, c.start.y);
  sendGoals({c.goal});
  ASSERT_TRUE(waitForStatuses(1));
  EXPECT_EQ(m_stderr->sinceMark(), c.log);
  ASSERT_EQ(m_paths.size(), 1U);
  EXPECT_EQ(m_paths[0].data.length(), 0U);
  // An empty path is also what a requested stop publishes, so the status is what tells the two
  // apart.
  EXPECT_STREQ(m_statuses[0].data, "Itinerix:FAILED");
}

// In the first three cases an end of the route lies in no area, which an empty map makes true of
// both. In the last, both ends are found but no link joins their areas, so the search itself
// reports the failure.
INSTANTIATE_TEST_SUITE_P(Failures, ItinerixFailure,
                         ::testing::Values(FailureCase{"StartOutsideEveryArea",
                                                       lShapedMap(),
                                                       {-5, 5, 0},
                                                       {15, 15, 0},
                                                       planStart("-5, 5", "15, 15") + kOutOfArea},
                                           FailureCase{"GoalOutsideEveryArea",
                                                       lShapedMap(),
                                                       {5, 5, 0},
                                                       {25, 25, 0},
                                                       planStart("5, 5", "25, 25") + kOutOfArea},
                                           FailureCase{"EmptyMap",
                                                       ZUV::TimedAreaInfo(),
                                                       {5, 5, 0},
                                                       {15, 15, 0},
                                                       planStart("5, 5", "15, 15") + kOutOfArea},
                                           FailureCase{"NoLinkBetweenTheAreas",
                                                       unlinkedPairMap(),
                                                       {5, 5, 0},
                                                       {15, 5, 0},
                                                       planStart("5, 5", "15, 5") +
                                                           "Generated no waypoints (no path)\n"}),
                         itinerix::test::CaseName());

TEST_F(ItinerixCycle, ConfigurationChangesApplyFromTheNextCycle) {
  service().serve(lShapedMap());
  // The steps run in order on one component and build on each other: the second brings the speed
  // back to 0.5 before the third changes the radius.
  const struct {
    const char* parameter;
    const char* text;
    std::vector<PathElement> path;
  } steps[] = {
      {"RobotVelocity", "0.8 m/s", lShapedPath(0.8, 1.0)},  // text after the number is ignored
      {"RobotVelocity", "abc", lShapedPath(0.5, 1.0)},      // not a number: the default again
      // Without margin the crossings meet at the shared corner and are dropped.
      {"RobotSafetyRadius", "0", {{15, 15, 1.0, 0, 0, 0}}},
  };
  // Sent once and kept by the component, so each later start alone gives exactly one plan; a goal
  // sent in every step could cause extra ones.
  sendGoals({{15, 15, 1.0}});
  std::size_t published = 0;
  for (const auto& step : steps) {
    setParameter(itinerix(), step.parameter, step.text);
    // The new value reaches the component between two cycles.
    ASSERT_TRUE(waitForQuietCycle());
    sendStart(5, 5);
    // Counts over the whole test: the steps wait for 1, 2 and 3 statuses in turn.
    ASSERT_TRUE(waitForStatuses(++published)) << step.text;
    expectPath(m_paths.back(), step.path);
  }
}

struct ParameterCase {
  const char* name;
  const char* parameter;
  const char* text;
  std::string log;     // from the change on
  const char* status;  // published with the path of the L-shaped route, or with an empty one
};

class ItinerixParameter : public ItinerixFixture,
                          public ::testing::WithParamInterface<ParameterCase> {};

// A text that is no number is said and replaced by the default; a value that
// would make the path unsafe is said and not planned with.
TEST_P(ItinerixParameter, IsSaidInOneLineAndNeverPlannedWithUnsafely) {
  const ParameterCase& c = GetParam();
  service().serve(lShapedMap());
  setParameter(itinerix(), c.parameter, c.text);
  // The changed parameter must have reached the component before the samples arrive, or the plan
  // could still use the old value.
  ASSERT_TRUE(waitForQuietCycle());
  sendStart(5, 5);
  sendGoals({{15, 15, 1.0}});
  ASSERT_TRUE(waitForStatuses(1));
  EXPECT_EQ(m_stderr->sinceMark(), c.log);
  EXPECT_STREQ(m_statuses[0].data, c.status);
  ASSERT_EQ(m_paths.size(), 1U);
  // Made a std::string to compare the characters; two char pointers would be compared by address.
  if (std::string(c.status) == "Itinerix:SUCCESS") {
    expectPath(m_paths[0], lShapedPath(0.5, 1.0));
  } else {
    EXPECT_EQ(m_paths[0].data.length(), 0U);
    // An unusable value ends the plan before the map is asked for.
    EXPECT_EQ(service().areaInfoCalls(), 0);
  }
}

const std::string kLShapedStart = planStart("5, 5", "15, 15");

// The order of the lines differs between the two kinds of case. A text that is no number is
// reported when the parameter changes, ahead of the plan's first line; a number out of range is
// reported after that line, when it is about to be used. A radius of 0 is accepted, as the
// configuration test above shows, so the negative one marks the limit.
INSTANTIATE_TEST_SUITE_P(
    Values, ItinerixParameter,
    ::testing::Values(
        ParameterCase{"VelocityNotANumber", "RobotVelocity", "abc",
                      "RobotVelocity: \"abc\" is not a number; the default 0.5 is used instead.\n" +
                          std::string(kLShapedLog),
                      "Itinerix:SUCCESS"},
        ParameterCase{"RadiusNotANumber", "RobotSafetyRadius", "wide",
                      "RobotSafetyRadius: \"wide\" is not a number; the default 1.0 is used "
                      "instead.\n" +
                          std::string(kLShapedLog),
                      "Itinerix:SUCCESS"},
        ParameterCase{"ZeroVelocity", "RobotVelocity", "0",
                      kLShapedStart +
                          "RobotVelocity: 0 is not a positive finite number; no path is planned "
                          "with it.\n",
                      "Itinerix:FAILED"},
        ParameterCase{"NegativeVelocity", "RobotVelocity", "-0.5",
                      kLShapedStart +
                          "RobotVelocity: -0.5 is not a positive finite number; no path is planned "
                          "with it.\n",
                      "Itinerix:FAILED"},
        ParameterCase{"NegativeRadius", "RobotSafetyRadius", "-1",
                      kLShapedStart +
                          "RobotSafetyRadius: -1 is not a finite number of 0 or more; no path is "
                          "planned with it.\n",
                      "Itinerix:FAILED"}),
    itinerix::test::CaseName());

TEST_F(ItinerixCycle, CrowdFactorChangeOpensTheRouteThroughACrowd) {
  // Two persons per unit of surface in the middle square: the default speed
  // there, 0.5 - 2 * 0.341, is not positive and the search cannot leave it.
  service().serve(rowOfThreeMap(200));
  // The goal goes first and stays in force, so the start sent after the parameter change is enough
  // for the second plan.
  sendGoals({{25, 5, 0}});
  sendStart(5, 5);
  ASSERT_TRUE(waitForStatuses(1));
  EXPECT_EQ(m_stderr->sinceMark(),
            planStart("5, 5", "25, 5") + "Generated no waypoints (no path)\n");
  EXPECT_STREQ(m_statuses[0].data, "Itinerix:FAILED");

  // The speed in the crowd becomes 0.5 - 2 * 0.1 = 0.3, which is positive, so the middle square
  // can be crossed.
  setParameter(itinerix(), "ConstB", "0.1");
  ASSERT_TRUE(waitForQuietCycle());
  sendStart(5, 5);
  ASSERT_TRUE(waitForStatuses(2));
  EXPECT_STREQ(m_statuses[1].data, "Itinerix:SUCCESS");
  // The route through the three squares is a straight line, so no bend is published before the
  // goal.
  expectPath(m_paths[1], {{25, 5, 0, 0, 0, 0}});
}

TEST_F(ItinerixCycle, AMapServedAnewIsPlannedOnFromTheNextCycle) {
  // The component keeps its planner while the map stays the same: a crowd
  // that comes and goes must still be seen in the cycle after each change.
  const std::vector<int> populations = {0, 200, 200, 0};
  // The repeated 200 covers an unchanged map after a failed plan, and the final 0 checks that the
  // crowd's effect is taken back.
  const std::vector<const char*> expected = {"Itinerix:SUCCESS", "Itinerix:FAILED",
                                             "Itinerix:FAILED", "Itinerix:SUCCESS"};
  sendGoals({{25, 5, 0}});
  for (std::size_t k = 0; k < populations.size(); ++k) {
    // The map is replaced before the start is sent, because the start sets off the cycle that
    // fetches it.
    service().serve(rowOfThreeMap(populations[k]));
    sendStart(5, 5);
    ASSERT_TRUE(waitForStatuses(k + 1));
    EXPECT_STREQ(m_statuses[k].data, expected[k]) << "population " << populations[k];
  }
}

TEST_F(ItinerixCycle, RemoteExceptionPutsTheComponentIntoErrorUntilReset) {
  service().failWithTransient();
  sendStart(5, 5);
  sendGoals({{15, 15, 1.0}});
  // The state changes on the component's own thread, so it is polled rather than read once.
  ASSERT_TRUE(waitUntil([&] { return stateOf(itinerix()) == RTC::ERROR_STATE; }));
  // The goal is answered as failed before the exception ends the cycle.
  ASSERT_TRUE(waitForStatuses(1));
  EXPECT_STREQ(m_statuses[0].data, "Itinerix:FAILED");
  ASSERT_EQ(m_paths.size(), 1U);
  EXPECT_EQ(m_paths[0].data.length(), 0U);
  // Cleared so that the wait after the recovery counts only new results.
  m_statuses.clear();
  m_paths.clear();
  // The middleware names the exception that ended the cycle.
  EXPECT_TRUE(waitForLog({"TRANSIENT"})) << m_stderr->sinceMark();
  // Only the beginning is compared, since the middleware adds its own text about the exception.
  EXPECT_EQ(m_stderr->sinceMark().rfind(planStart("5, 5", "15, 15"), 0), 0U);

  // Serving a map also ends the failing mode of the service.
  service().serve(lShapedMap());
  // A component in the error state has to be reset to inactive before it can be activated again.
  ASSERT_TRUE(reset(itinerix()));
  ASSERT_TRUE(activate(itinerix()));
  m_stderr->mark();
  // Both inputs are sent anew, because an activation starts without any.
  sendStart(5, 5);
  sendGoals({{15, 15, 1.0}});
  ASSERT_TRUE(waitForStatuses(1));
  EXPECT_EQ(m_stderr->sinceMark(), kLShapedLog);
  EXPECT_STREQ(m_statuses[0].data, "Itinerix:SUCCESS");
}

// Cycles run one at a time, on the test's tick.
class ItinerixTicked : public ItinerixFixture {
 protected:
  // The context runs a cycle only when it is ticked. Transitions are not waited for, as activation
  // here is completed by the tick that follows the call.
  ItinerixTicked()
      : ItinerixFixture(
            "Itinerix?exec_cxt.periodic.type=ExtTrigExecutionContext"
            "&exec_cxt.sync_transition=NO") {}

  // Replaces the fixture's activation: the request is made first, then one tick carries it out,
  // and the result is the state reached.
  bool activateItinerix() override {
    ownedContext(itinerix())->activate_component(itinerix());
    tick();
    return stateOf(itinerix()) == RTC::ACTIVE_STATE;
  }

  // Returns when the cycle has ended.
  void tick() {
    const RTC::ExecutionContext_var context = ownedContext(itinerix());
    // tick belongs to OpenRTM's extended interface and not to the plain ExecutionContext, so the
    // reference is narrowed first.
    OpenRTM::ExtTrigExecutionContextService::_narrow(context.in())->tick();
  }
};

TEST_F(ItinerixTicked, ServiceGoneBeforeTheFetchFailsWithoutCallingIt) {
  service().serve(lShapedMap());
  sendStart(5, 5);
  sendGoals({{15, 15, 1.0}});
  // There when the cycle starts, gone when the map is to be fetched.
  service().scriptExistence({false, true});
  tick();
  // No waiting is needed, as tick returns after the cycle has ended.
  collect();
  // Without a map no area contains the start, so the missing service is followed by the
  // out-of-area line.
  EXPECT_EQ(m_stderr->sinceMark(), planStart("5, 5", "15, 15") + kNotActivated + kOutOfArea);
  ASSERT_EQ(m_paths.size(), 1U);
  EXPECT_EQ(m_paths[0].data.length(), 0U);
  ASSERT_EQ(m_statuses.size(), 1U);
  EXPECT_STREQ(m_statuses[0].data, "Itinerix:FAILED");
  EXPECT_EQ(service().areaInfoCalls(), 0);
}

}  // namespace
}  // namespace itinerix::test
