// Ports of this process connected to the ports of a PortPeer process through
// PortService::connect: samples travel both ways, service references cross
// the process boundary, and a killed or frozen peer is dropped without
// disturbing the other connections.
#include <gtest/gtest.h>
#include <rtm/CorbaPort.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AreaInfoServant.h"
#include "DataPortPair.h"
#include "OrbEnvironment.h"
#include "PeerProcess.h"
#include "Samples.h"
#include "support/CaseName.h"

namespace {

using porttest::connectorCount;
using porttest::DataPortPair;
using porttest::dataProps;
using porttest::PeerProcess;
using porttest::Props;

std::unique_ptr<PeerProcess> startPeer() {
  return std::make_unique<PeerProcess>(PORT_PEER_EXECUTABLE, testorb::orb());
}

// Our OutPort -> the peer's <kind>In, the peer's <kind>Out -> our InPort.
template <class T>
struct EchoLoop {
  DataPortPair<T> ports;
  RTC::PortService_var peerIn;
  RTC::PortService_var peerOut;

  // extra goes into both connections, outwardOnly into ours to the peer.
  EchoLoop(PeerProcess& peer, const std::string& kind, const Props& extra = {},
           const Props& outwardOnly = {}) {
    peerIn = peer.port(kind + "In");
    peerOut = peer.port(kind + "Out");
    const std::string type = ports.dataType();
    Props outward = extra;
    outward.insert(outward.end(), outwardOnly.begin(), outwardOnly.end());
    // One connect called on our port, one on the peer's, as tools do either.
    RTC::ConnectorProfile there = porttest::profile({ports.out.getPortRef(), peerIn.in()},
                                                    dataProps("flush", type.c_str(), outward));
    EXPECT_EQ(ports.out.getPortRef()->connect(there), RTC::RTC_OK);
    toPeer = there.connector_id.in();
    RTC::ConnectorProfile back = porttest::profile({peerOut.in(), ports.in.getPortRef()},
                                                   dataProps("flush", type.c_str(), extra));
    EXPECT_EQ(peerOut->connect(back), RTC::RTC_OK);
  }

  // Sends one sample and waits for its echo.
  bool roundTrip(T sample, T& echoed) {
    if (!ports.out.write(sample)) return false;
    if (!porttest::eventually([&] { return ports.in.isNew(); })) return false;
    const bool read = ports.in.read();
    echoed = ports.received;
    return read;
  }

  std::string toPeer;
};

template <class T>
void expectEchoedIntact(PeerProcess& peer, const std::string& kind, const std::vector<T>& samples) {
  SCOPED_TRACE(kind);
  EchoLoop<T> loop(peer, kind);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    T echoed{};
    ASSERT_TRUE(loop.roundTrip(samples[i], echoed)) << "sample " << i;
    EXPECT_TRUE(echoed == samples[i]) << "sample " << i;
  }
  EXPECT_FALSE(loop.ports.in.isNew());
}

TEST(TwoProcesses, SamplesTravelBothWaysIntactAndInOrder) {
  auto peer = startPeer();
  expectEchoedIntact<RTC::TimedString>(
      *peer, "text",
      {samples::timedString(1, "Itinerix:SUCCESS"), samples::timedString(2, ""),
       samples::timedString(3, "Itinerix:FAILED")});
  expectEchoedIntact<VEQ::TimedPose2D>(
      *peer, "pose",
      {samples::pose(1, 0.5), samples::pose(2, -3.75, 4), samples::pose(3, 1e-9, 1)});
  expectEchoedIntact<VEQ::TimedPose2DSeq>(*peer, "goal",
                                          {samples::poseSeq(1, 0), samples::poseSeq(2, 3, 2),
                                           samples::poseSeq(3, 0, 1), samples::poseSeq(4, 500)});
  expectEchoedIntact<VEQ::TimedPoseVel2DSeq>(
      *peer, "path", {samples::poseVelSeq(1, 0), samples::poseVelSeq(2, 10000)});
}

TEST(TwoProcesses, BigEndianConnectionsWorkAcrossProcesses) {
  auto peer = startPeer();
  EchoLoop<VEQ::TimedPose2DSeq> loop(*peer, "goal", {{"dataport.serializer.cdr.endian", "big"}});
  VEQ::TimedPose2DSeq echoed{};
  ASSERT_TRUE(loop.roundTrip(samples::poseSeq(7, 4, 3), echoed));
  EXPECT_TRUE(echoed == samples::poseSeq(7, 4, 3));
}

// Both connections pull: the peer gets from our OutPort when it reads, we
// get from the peer's OutPort when we read.
TEST(TwoProcesses, PullConnectionsWorkAcrossProcesses) {
  auto peer = startPeer();
  EchoLoop<VEQ::TimedPose2D> loop(*peer, "pose", {{"dataport.dataflow_type", "pull"}});
  for (CORBA::ULong i = 1; i <= 3; ++i) {
    VEQ::TimedPose2D echoed{};
    ASSERT_TRUE(loop.roundTrip(samples::pose(i, i * 0.5, i), echoed));
    EXPECT_TRUE(echoed == samples::pose(i, i * 0.5, i));
  }
}

TEST(TwoProcesses, APullConnectorToAKilledPeerIsDropped) {
  auto peer = startPeer();
  EchoLoop<RTC::TimedString> loop(*peer, "text", {{"dataport.dataflow_type", "pull"}});
  RTC::TimedString echoed{};
  ASSERT_TRUE(loop.roundTrip(samples::timedString(1, "before"), echoed));
  peer->kill();
  EXPECT_FALSE(loop.ports.in.isNew());
  EXPECT_TRUE(
      porttest::eventually([&] { return connectorCount(loop.ports.in.getPortRef()) == 0u; }));
  EXPECT_FALSE(loop.ports.in.isNew());
}

TEST(TwoProcesses, DisconnectRemovesTheConnectorOnBothSidesAndStopsTheFlow) {
  auto peer = startPeer();
  EchoLoop<RTC::TimedString> loop(*peer, "text");
  EXPECT_EQ(connectorCount(loop.peerIn), 1u);
  // Disconnected from the peer's side, as rtdis may do.
  EXPECT_EQ(loop.peerIn->disconnect(loop.toPeer.c_str()), RTC::RTC_OK);
  EXPECT_EQ(connectorCount(loop.peerIn), 0u);
  EXPECT_EQ(connectorCount(loop.ports.out.getPortRef()), 0u);
  EXPECT_FALSE(loop.ports.send(samples::timedString(1, "gone")));
  EXPECT_EQ(connectorCount(loop.ports.in.getPortRef()), 1u);  // the way back is untouched
}

TEST(TwoProcesses, ARefusedConnectionLeavesBothProcessesClean) {
  auto peer = startPeer();
  DataPortPair<RTC::TimedString> ports;
  RTC::PortService_var poseIn = peer->port("poseIn");
  RTC::ConnectorProfile p =
      porttest::profile({ports.out.getPortRef(), poseIn.in()}, dataProps("flush", "TimedString"));
  EXPECT_EQ(ports.out.getPortRef()->connect(p), RTC::BAD_PARAMETER);
  EXPECT_EQ(connectorCount(poseIn), 0u);
  EXPECT_EQ(connectorCount(ports.out.getPortRef()), 0u);
}

// Two peers on one OutPort; one of them dies or freezes.
void expectFailedPeerDropped(bool freeze) {
  auto failing = startPeer();
  auto healthy = startPeer();
  // A short put timeout towards the failing peer only (the frozen case);
  // the notify_disconnect chain to a frozen peer takes its own bounded time.
  const Props shortPut = {{"dataport.outport.put_timeout", "1.0"}};
  EchoLoop<RTC::TimedString> toFailing(*failing, "text", {}, shortPut);
  RTC::PortService_var healthyIn = healthy->port("textIn");
  RTC::PortService_var healthyOut = healthy->port("textOut");
  RTC::TimedString backValue{};
  RTC::InPort<RTC::TimedString> back("back", backValue);
  RTC::ConnectorProfile there = porttest::profile(
      {toFailing.ports.out.getPortRef(), healthyIn.in()}, dataProps("new", "TimedString"));
  ASSERT_EQ(toFailing.ports.out.getPortRef()->connect(there), RTC::RTC_OK);
  RTC::ConnectorProfile home =
      porttest::profile({healthyOut.in(), back.getPortRef()}, dataProps("flush", "TimedString"));
  ASSERT_EQ(healthyOut->connect(home), RTC::RTC_OK);

  RTC::TimedString echoed{};
  ASSERT_TRUE(toFailing.roundTrip(samples::timedString(1, "both"), echoed));
  ASSERT_TRUE(porttest::eventually([&] { return back.isNew(); }));
  back.read();
  if (freeze) {
    failing->suspend();
  } else {
    failing->kill();
  }
  EXPECT_FALSE(toFailing.ports.send(samples::timedString(2, "first after")));
  if (freeze) {
    // A timeout is no proof that the peer is gone: the connector stays until
    // its puts have failed for three put timeouts in a row.
    EXPECT_EQ(connectorCount(toFailing.ports.out.getPortRef()), 2u);
  }
  ASSERT_TRUE(porttest::eventually(
      [&] {
        if (connectorCount(toFailing.ports.out.getPortRef()) == 1u) return true;
        toFailing.ports.send(samples::timedString(2, "still frozen"));
        return false;
      },
      std::chrono::seconds(40)));
  RTC::ConnectorProfileList_var left = toFailing.ports.out.getPortRef()->get_connector_profiles();
  EXPECT_EQ(std::string(left[0].connector_id), std::string(there.connector_id));

  for (CORBA::ULong i = 3; i <= 5; ++i) {
    EXPECT_TRUE(toFailing.ports.send(samples::timedString(i, "healthy")));
    // Echoes of earlier samples may still be on their way; this one follows.
    EXPECT_TRUE(porttest::eventually([&] {
      while (back.isNew()) back.read();
      return backValue.tm.sec == i;
    }));
  }
  failing->resume();  // lets the tear-down reach it
}

TEST(TwoProcesses, AKilledPeerIsDroppedAndTheOtherConnectionKeepsFlowing) {
  expectFailedPeerDropped(false);
}

TEST(TwoProcesses, AFrozenPeerTimesOutAndIsDroppedWithoutBlockingTheOthers) {
  expectFailedPeerDropped(true);
}

// Asked for its connectors, a port leaves out a connector whose peer process
// has died, wherever it stands among them, and answers without waiting for
// the peers that are frozen: the questions to those go on behind its answer.
struct DeadPeerAt {
  const char* name;
  int position;  // among three connectors
};

using itinerix::test::operator<<;

class DeadAmongFrozenPeers : public ::testing::TestWithParam<DeadPeerAt> {};

TEST_P(DeadAmongFrozenPeers, AConnectorQueryDropsTheDeadPeerAndWaitsForNoFrozenOne) {
  const int deadAt = GetParam().position;
  std::vector<std::unique_ptr<PeerProcess>> peers;
  for (int k = 0; k < 3; ++k) peers.push_back(startPeer());
  DataPortPair<RTC::TimedString> ports;
  std::vector<std::string> ids;
  for (const auto& peer : peers) {
    RTC::PortService_var peerIn = peer->port("textIn");
    RTC::ConnectorProfile p =
        porttest::profile({ports.out.getPortRef(), peerIn.in()}, dataProps("flush", "TimedString"));
    ASSERT_EQ(ports.out.getPortRef()->connect(p), RTC::RTC_OK);
    ids.emplace_back(p.connector_id.in());
  }
  // Resumed on every way out, so that the tear-down reaches them.
  struct Frozen {
    std::vector<PeerProcess*> peers;
    ~Frozen() {
      for (PeerProcess* peer : peers) peer->resume();
    }
  } frozen;
  std::vector<std::string> expected;
  for (int k = 0; k < 3; ++k) {
    if (k == deadAt) continue;
    peers[k]->suspend();
    frozen.peers.push_back(peers[k].get());
    expected.push_back(ids[k]);
  }
  peers[deadAt]->kill();

  // Each silent peer would hold a question for its ping timeout (2 s).
  const auto began = std::chrono::steady_clock::now();
  RTC::ConnectorProfileList_var left = ports.out.getPortRef()->get_connector_profiles();
  RTC::PortProfile_var profile = ports.out.getPortRef()->get_port_profile();
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
  ASSERT_EQ(left->length(), 2u);
  EXPECT_EQ(std::string(left[0].connector_id), expected[0]);
  EXPECT_EQ(std::string(left[1].connector_id), expected[1]);
  EXPECT_EQ(profile->connector_profiles.length(), 2u);
}

INSTANTIATE_TEST_SUITE_P(TwoProcesses, DeadAmongFrozenPeers,
                         ::testing::Values(DeadPeerAt{"First", 0}, DeadPeerAt{"Last", 2}),
                         itinerix::test::CaseName());

// ---- service ports across the process boundary --------------------------

TEST(TwoProcesses, OurConsumerReachesTheProviderOfTheOtherProcess) {
  auto peer = startPeer();
  RTC::CorbaPort user("AreaInfoService");
  RTC::CorbaConsumer<ZUV::AreaInfoService> consumer;
  user.setOwner(RTC::RTObject::_nil(), "Cli0");
  ASSERT_TRUE(user.registerConsumer("AreaInfoService", "ZUV::AreaInfoService", consumer));
  RTC::PortService_var service = peer->port("service");
  RTC::ConnectorProfile p =
      porttest::profile({user.getPortRef(), service.in()}, {{"port.port_type", "CorbaPort"}});
  ASSERT_EQ(user.getPortRef()->connect(p), RTC::RTC_OK);
  ASSERT_FALSE(CORBA::is_nil(consumer.getObject()));
  EXPECT_FALSE(consumer.getObject()->_non_existent());
  ZUV::TimedAreaInfo_var info = consumer->getAreaInfo();
  ASSERT_EQ(info->data.length(), 2u);
  EXPECT_EQ(info->data[0].id, 70);
  EXPECT_EQ(service->disconnect(p.connector_id), RTC::RTC_OK);
  EXPECT_TRUE(CORBA::is_nil(consumer.getObject()));
}

TEST(TwoProcesses, TheOtherProcessConsumesOurProvider) {
  auto peer = startPeer();
  porttest::AreaInfoServant servant(50);
  RTC::CorbaPort provider("AreaInfoService");
  provider.setOwner(RTC::RTObject::_nil(), "Srv0");
  ASSERT_TRUE(provider.registerProvider("AreaInfoService", "ZUV::AreaInfoService", servant));
  provider.activateInterfaces();
  RTC::PortService_var client = peer->port("client");
  RTC::ConnectorProfile p =
      porttest::profile({client.in(), provider.getPortRef()}, {{"port.port_type", "CorbaPort"}});
  ASSERT_EQ(provider.getPortRef()->connect(p), RTC::RTC_OK);

  EchoLoop<RTC::TimedString> loop(*peer, "text");
  RTC::TimedString answer{};
  ASSERT_TRUE(loop.roundTrip(samples::timedString(1, "call"), answer));
  EXPECT_STREQ(answer.data.in(), "areas 50");
  provider.shutdownPort();
  ASSERT_TRUE(loop.roundTrip(samples::timedString(2, "call"), answer));
  EXPECT_STREQ(answer.data.in(), "no service");
}

}  // namespace
