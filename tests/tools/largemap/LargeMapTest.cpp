// A 10,000-area map (a reply of about 2.4 MB) between AreaMapServerComp and
// ItinerixComp, each in its own process with its shipped configuration, and
// with either side held to omniORB's default message limit of 2 MB.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "MapFile.h"
#include "MapGenerator.h"
#include "PeerManager.h"
#include "PlanningRig.h"
#include "support/CaseName.h"
#include "support/Polling.h"

namespace itinerix {
namespace e2e {
namespace {

using itinerix::test::operator<<;

const Seconds kBound(20);

class PeerManagerEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    if (manager != nullptr) manager->shutdown();
  }
  static RTC::Manager* manager;
};
RTC::Manager* PeerManagerEnvironment::manager = nullptr;

RTC::Manager& peerManager() {
  if (PeerManagerEnvironment::manager == nullptr) {
    PeerManagerEnvironment::manager = &startPeerManager();
  }
  return *PeerManagerEnvironment::manager;
}

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new PeerManagerEnvironment);

// 100 x 100 cells of side 10, ids 1..10,000.
ZUV::TimedAreaInfo largeMap() {
  GridMapOptions options;
  options.areaCount = 10000;
  options.seed = 42;
  options.jitter = 0.1;
  return generateGridMap(options);
}

struct Point {
  double x;
  double y;
};

Point centreOf(const ZUV::AreaInfo& area) {
  Point sum{0, 0};
  for (CORBA::ULong k = 0; k < area.vertexes.length(); ++k) {
    sum.x += area.vertexes[k].x;
    sum.y += area.vertexes[k].y;
  }
  const double n = area.vertexes.length();
  return Point{sum.x / n, sum.y / n};
}

bool waitForState(ComponentProcess& component, RTC::LifeCycleState wanted, Seconds bound) {
  return test::waitUntil([&] { return component.state() == wanted; }, bound,
                         std::chrono::milliseconds(10));
}

// SIGTERM ends the process through the middleware's shutdown, with no
// sanitizer report in its log (in a sanitizer build).
void expectCleanExit(ComponentProcess& component) {
  const int status = component.process().stop(kBound);
  const std::string log = component.process().log();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << "\n"
                                                             << log;
  EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
  EXPECT_EQ(log.find("runtime error:"), std::string::npos) << log;
}

// Without a message-size option omniORB allows 2 MB per GIOP message.
const char* const kDefaultLimitItinerix = "corba.args: -ORBclientCallTimeOutPeriod 5000";
const char* const kDefaultLimitMapServer = "corba.args: ";

struct LimitCase {
  const char* name;
  std::vector<std::string> itinerixOverrides;
  std::vector<std::string> mapServerOverrides;
  // Empty: the cycle plans; otherwise the text Itinerix's log must hold.
  std::string itinerixLine;
  // What the map server's log must hold, when not empty.
  std::string mapServerLine;
};

class LargeMapTest : public ::testing::TestWithParam<LimitCase> {
 protected:
  static void SetUpTestSuite() {
    s_dir = new TempDir;
    s_map = new ZUV::TimedAreaInfo(largeMap());
    writeMapFile(s_dir->path() + "/large.json", *s_map);
  }
  static void TearDownTestSuite() {
    delete s_map;
    delete s_dir;
  }
  static TempDir* s_dir;
  static ZUV::TimedAreaInfo* s_map;
};
TempDir* LargeMapTest::s_dir = nullptr;
ZUV::TimedAreaInfo* LargeMapTest::s_map = nullptr;

TEST_P(LargeMapTest, PlansOrEndsTheCycleWithTheCauseLogged) {
  const LimitCase& c = GetParam();
  TempDir dir;
  RigSettings settings;
  settings.mapFile = s_dir->path() + "/large.json";
  settings.itinerixOverrides = c.itinerixOverrides;
  settings.itinerixOverrides.push_back("exec_cxt.periodic.rate: 100");
  settings.mapServerOverrides = c.mapServerOverrides;
  settings.startBound = kBound;
  PlanningRig rig(peerManager(), dir, settings);

  const Point start = centreOf(s_map->data[0]);
  const Point goal = centreOf(s_map->data[s_map->data.length() - 1]);
  ASSERT_TRUE(rig.peer().sendStart({start.x, start.y, 0}));
  ASSERT_TRUE(rig.peer().sendGoals({{goal.x, goal.y, 0}}));

  if (c.itinerixLine.empty()) {
    ASSERT_TRUE(rig.waitForPath(kBound)) << rig.logs();
    EXPECT_GT(rig.peer().takeNewestPath().data.length(), 2u);
    EXPECT_EQ(rig.waitForStatus(kBound), "Itinerix:SUCCESS") << rig.logs();
    EXPECT_EQ(rig.itinerix().state(), RTC::ACTIVE_STATE);
  } else {
    ASSERT_TRUE(waitForState(rig.itinerix(), RTC::ERROR_STATE, kBound)) << rig.logs();
    EXPECT_TRUE(rig.itinerix().process().waitForLog(c.itinerixLine, kBound)) << rig.logs();
    if (!c.mapServerLine.empty()) {
      EXPECT_TRUE(rig.mapServer().process().waitForLog(c.mapServerLine, kBound)) << rig.logs();
    }
    // The cycle ended in fetchAreas: the goal was answered as failed.
    ASSERT_TRUE(rig.waitForPath(kBound)) << rig.logs();
    EXPECT_EQ(rig.peer().takeNewestPath().data.length(), 0u);
    EXPECT_EQ(rig.waitForStatus(kBound), "Itinerix:FAILED") << rig.logs();
  }
  expectCleanExit(rig.itinerix());
  expectCleanExit(rig.mapServer());
}

INSTANTIATE_TEST_SUITE_P(
    MessageLimits, LargeMapTest,
    ::testing::Values(
        LimitCase{"ShippedSettingsOnBothSides", {}, {}, "", ""},
        // The reply arrives and is refused by Itinerix's own ORB.
        LimitCase{"ItinerixAtTheDefaultLimit",
                  {kDefaultLimitItinerix},
                  {},
                  " ERROR: Itinerix0: onExecute threw MARSHAL (MARSHAL_MessageSizeExceedLimit, "
                  "completed YES; a GIOP message is larger than this process's limit of 2097152 "
                  "bytes (-ORBgiopMaxMsgSize in corba.args))\n",
                  ""},
        // The server's ORB refuses to send the reply and answers with a GIOP
        // MessageError: Itinerix only sees a failed reply; the server warns
        // about the size when it loads the map.
        LimitCase{"MapServerAtTheDefaultLimit",
                  {},
                  {kDefaultLimitMapServer},
                  " ERROR: Itinerix0: onExecute threw COMM_FAILURE (COMM_FAILURE_UnMarshalResults, "
                  "completed YES)\n",
                  " bytes exceeds this process's message limit of 2097152 bytes "
                  "(-ORBgiopMaxMsgSize in corba.args); getAreaInfo will fail\n"}),
    itinerix::test::CaseName());

}  // namespace
}  // namespace e2e
}  // namespace itinerix
