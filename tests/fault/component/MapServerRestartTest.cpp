// The shipped AreaMapServerComp killed (SIGKILL) and started again with the
// same command line while ItinerixComp runs: the map server's preconnect
// entry finds Itinerix0 through the naming service and connects its service
// port again, so "reset" and "activate" are all the recovery takes, and the
// planner plans the same path as before.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Peer.h"
#include "Rig.h"

namespace itinerix::fault {
namespace {

// The office map's route through the north corridor.
constexpr double kStartX = 2;
constexpr double kStartY = 12;
constexpr double kGoalX = 44;
constexpr double kGoalY = 12;

class MapServerRestart : public testing::Test {
 protected:
  // The same command line every time, as an operator would type it again.
  std::unique_ptr<ChildProcess> startMapServer(int run) {
    const std::string names = "127.0.0.1:" + std::to_string(m_names.port());
    auto server = std::make_unique<ChildProcess>(
        std::vector<std::string>{
            AREA_MAP_SERVER_EXECUTABLE, "-f", SHIPPED_MAP_SERVER_CONF, "-o",
            "corba.nameservers: " + names, "-o", "naming.formats: %n.rtc", "-o",
            std::string("MapServer.AreaMapServer.conf.default.map_file: ") + OFFICE_MAP, "-o",
            "manager.components.preconnect: AreaMapServer0.AreaInfoService?port=rtcname://" +
                names + "/Itinerix0.AreaInfoService"},
        m_dir.path(), "mapserver" + std::to_string(run));
    EXPECT_TRUE(server->waitForError("AreaMapServer: serving", Seconds(20))) << server->error();
    return server;
  }

  // A connector on the service port whose peer is alive; one whose peer is
  // gone is dropped when the port is asked for its connectors.
  bool serviceConnected(const ItinerixProcess& itinerix) {
    return eventually([&] { return connectorCount(itinerix.port("AreaInfoService")) == 1; },
                      Seconds(20));
  }

  void activate(const ItinerixProcess& itinerix) {
    ASSERT_EQ(itinerix.ec()->activate_component(itinerix.rtc()), RTC::RTC_OK);
    ASSERT_TRUE(itinerix.waitForState(RTC::ACTIVE_STATE, Seconds(10)));
  }

  void requestPlan(Peer& peer) {
    ASSERT_TRUE(peer.sendStart(startSample(kStartX, kStartY)));
    ASSERT_TRUE(peer.sendGoal(goalSample(kGoalX, kGoalY, 0)));
  }

  TempDir m_dir;
  NameServer m_names{m_dir};
};

TEST_F(MapServerRestart, ResetAndActivatePlanTheSamePathWithoutReconnecting) {
  ItinerixProcess itinerix(m_dir, m_names);
  Peer peer;
  peer.connectData(itinerix);
  std::unique_ptr<ChildProcess> server = startMapServer(1);
  ASSERT_TRUE(serviceConnected(itinerix)) << server->error();
  activate(itinerix);
  requestPlan(peer);
  ASSERT_TRUE(peer.waitForMessages(1, Seconds(20))) << itinerix.process().error();
  ASSERT_EQ(peer.messages().back(), "Itinerix:SUCCESS");
  ASSERT_EQ(peer.paths().size(), 1u);
  const VEQ::TimedPoseVel2DSeq before = peer.paths().back();
  ASSERT_GT(before.data.length(), 0u);

  server->signal(SIGKILL);
  ASSERT_NE(server->waitExit(Seconds(10)), -1);
  requestPlan(peer);
  ASSERT_TRUE(itinerix.waitForState(RTC::ERROR_STATE, Seconds(20))) << itinerix.process().error();

  server = startMapServer(2);
  ASSERT_TRUE(serviceConnected(itinerix)) << server->error();
  ASSERT_EQ(itinerix.ec()->reset_component(itinerix.rtc()), RTC::RTC_OK);
  ASSERT_TRUE(itinerix.waitForState(RTC::INACTIVE_STATE, Seconds(10)));
  activate(itinerix);
  peer.collect();
  const std::size_t statuses = peer.messages().size();
  requestPlan(peer);
  ASSERT_TRUE(peer.waitForMessages(statuses + 1, Seconds(20))) << itinerix.process().error();
  EXPECT_EQ(peer.messages().back(), "Itinerix:SUCCESS");
  const VEQ::TimedPoseVel2DSeq& after = peer.paths().back();
  ASSERT_EQ(after.data.length(), before.data.length());
  for (CORBA::ULong i = 0; i < after.data.length(); ++i) {
    EXPECT_EQ(after.data[i].pose.position.x, before.data[i].pose.position.x) << i;
    EXPECT_EQ(after.data[i].pose.position.y, before.data[i].pose.position.y) << i;
    EXPECT_EQ(after.data[i].pose.heading, before.data[i].pose.heading) << i;
    EXPECT_EQ(after.data[i].velocities.vx, before.data[i].velocities.vx) << i;
    EXPECT_EQ(after.data[i].velocities.va, before.data[i].velocities.va) << i;
  }
}

}  // namespace
}  // namespace itinerix::fault
