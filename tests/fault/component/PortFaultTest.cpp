// ItinerixComp's data ports under hostile peers: garbage on the transport, a
// peer that dies while connected, a second writer on one input, and a flood
// of goal samples.
#include <rtm/NVUtil.h>
#include <rtm/idl/DataPortSkel.h>
#include <signal.h>

#include <cstring>
#include <thread>

#include "FaultOrb.h"
#include "Figures.h"
#include "Fixture.h"
#include "support/CaseName.h"

namespace itinerix::fault {
namespace {

using itinerix::test::operator<<;

using Bytes = std::vector<CORBA::Octet>;

Bytes encode(const VEQ::TimedPose2DSeq& sample, bool bigEndian) {
  cdrMemoryStream stream;
  stream.setByteSwapFlag(!bigEndian);
  sample >>= stream;
  const auto* begin = static_cast<const CORBA::Octet*>(stream.bufPtr());
  return Bytes(begin, begin + stream.bufSize());
}

OpenRTM::InPortCdr_ptr inPortCdrOf(RTC::PortService_ptr writer) {
  RTC::ConnectorProfileList_var list = writer->get_connector_profiles();
  const std::string ior = NVUtil::toString(list[0].properties, "dataport.corba_cdr.inport_ior");
  CORBA::Object_var obj = orb()->string_to_object(ior.c_str());
  return OpenRTM::InPortCdr::_narrow(obj);
}

OpenRTM::CdrData cdrData(const Bytes& bytes) {
  OpenRTM::CdrData data(static_cast<CORBA::ULong>(bytes.size()));
  data.length(static_cast<CORBA::ULong>(bytes.size()));
  if (!bytes.empty()) std::memcpy(data.get_buffer(), bytes.data(), bytes.size());
  return data;
}

struct GarbageCase {
  const char* name;
  Bytes (*bytes)();
};

VEQ::TimedPose2DSeq garbageBase() { return goalSample(kGoalX, kGoalY, 7); }

Bytes truncatedCdr() {
  Bytes b = encode(garbageBase(), false);
  b.resize(b.size() - 5);
  return b;
}
// The connection negotiated little-endian.
Bytes wrongByteOrder() { return encode(garbageBase(), true); }
Bytes billionsOfGoals() {
  Bytes b = encode(garbageBase(), false);
  // After tm (8 octets) and the empty id sequence (4): data's length.
  const CORBA::ULong claim = 0xFFFFFFF0u;
  std::memcpy(&b[12], &claim, sizeof claim);
  return b;
}

class GarbageOnTheGoalPort : public ComponentFault,
                             public testing::WithParamInterface<GarbageCase> {};

TEST_P(GarbageOnTheGoalPort, IsRefusedWithPortErrorAndNeverReachesTheComponent) {
  start("serve");
  activate();
  // Start delivered, goal still missing: a goal that got through would plan.
  ASSERT_TRUE(m_peer->sendStart(startSample(kStartX, kStartY)));
  OpenRTM::InPortCdr_var goalCdr = inPortCdrOf(m_peer->goalOut().getPortRef());
  const long rssBefore = m_itinerix->process().rssKiB();
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(goalCdr->put(cdrData(GetParam().bytes())), OpenRTM::PORT_ERROR);
  }
  const long rssAfter = m_itinerix->process().rssKiB();
  figure(std::string("garbage ") + GetParam().name + ": component RSS before/after 100 puts (KiB)",
         std::to_string(rssBefore) + " / " + std::to_string(rssAfter));
  if (kRssIsMeaningful) {
    EXPECT_LT(rssAfter - rssBefore, 1024);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  m_peer->collect();
  EXPECT_TRUE(m_peer->messages().empty()) << "garbage was planned";

  ASSERT_TRUE(m_peer->sendGoal(goalSample(kGoalX, kGoalY, 0.75)));
  ASSERT_TRUE(m_peer->waitForMessages(1, Seconds(20)));
  EXPECT_EQ(m_peer->messages().back(), "Itinerix:SUCCESS");
  const VEQ::TimedPoseVel2DSeq& path = m_peer->paths().back();
  ASSERT_GT(path.data.length(), 0u);
  EXPECT_EQ(path.data[path.data.length() - 1].pose.heading, 0.75);
  EXPECT_TRUE(m_itinerix->process().running());
}

INSTANTIATE_TEST_SUITE_P(Cdr, GarbageOnTheGoalPort,
                         testing::Values(GarbageCase{"Truncated", truncatedCdr},
                                         GarbageCase{"WrongByteOrder", wrongByteOrder},
                                         GarbageCase{"BillionsOfGoals", billionsOfGoals}),
                         itinerix::test::CaseName());

class PortPeerFault : public ComponentFault {};

TEST_F(PortPeerFault, APathReaderKilledWhileConnectedIsDroppedAndTheOtherKeepsEverything) {
  start("serve");
  ChildProcess sink({faultPathSinkPath()}, m_dir.path(), "sink");
  const std::string sinkIor = sink.waitForLine("IOR: ", Seconds(20));
  ASSERT_FALSE(sinkIor.empty()) << sink.error();
  CORBA::Object_var obj = orb()->string_to_object(sinkIor.c_str());
  RTC::PortService_var sinkPort = RTC::PortService::_narrow(obj);
  RTC::PortService_ptr path = m_itinerix->port("path");
  ASSERT_FALSE(connectData(sinkPort, path, "TimedPoseVel2DSeq").empty());
  ASSERT_EQ(connectorCount(path), 2u);
  activate();
  requestPlan();
  ASSERT_TRUE(m_peer->waitForMessages(1, Seconds(20)));

  sink.signal(SIGKILL);
  sink.waitExit(Seconds(10));
  const Stopwatch toDrop;
  for (int k = 2; k <= 6; ++k) {
    ASSERT_TRUE(m_peer->sendGoal(goalSample(kGoalX, kGoalY, k)));
    ASSERT_TRUE(m_peer->waitForMessages(static_cast<std::size_t>(k), Seconds(20)));
  }
  EXPECT_TRUE(eventually([&] { return connectorCount(path) == 1u; }, Seconds(10)));
  figure("dead path reader: kill to connector dropped (s)", std::to_string(toDrop.seconds()));
  ASSERT_EQ(m_peer->paths().size(), 6u);
  for (int k = 2; k <= 6; ++k) {
    const VEQ::TimedPoseVel2DSeq& p = m_peer->paths()[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(p.data[p.data.length() - 1].pose.heading, k);
  }
  // One failed put, then no more attempts.
  const std::string log = m_itinerix->process().error();
  std::size_t failures = 0;
  for (std::size_t at = log.find("connection is lost"); at != std::string::npos;
       at = log.find("connection is lost", at + 1)) {
    ++failures;
  }
  EXPECT_EQ(failures, 1u) << log;
}

// A reader that stops answering (SIGSTOP) holds each cycle's synchronous put
// for the put timeout (1 s here). A timeout is no proof that it is gone: its
// connector stays until its puts have failed for three put timeouts in a
// row, and the other reader gets every path and status meanwhile.
TEST_F(PortPeerFault, AFrozenPathReaderIsKeptThroughATimeoutAndDroppedOnceItStaysFrozen) {
  start("serve", {"GlobalPlannin.Itinerix.port.outport.path.put_timeout:1"});
  ChildProcess sink({faultPathSinkPath()}, m_dir.path(), "sink");
  const std::string sinkIor = sink.waitForLine("IOR: ", Seconds(20));
  ASSERT_FALSE(sinkIor.empty()) << sink.error();
  CORBA::Object_var obj = orb()->string_to_object(sinkIor.c_str());
  RTC::PortService_var sinkPort = RTC::PortService::_narrow(obj);
  RTC::PortService_ptr path = m_itinerix->port("path");
  ASSERT_FALSE(connectData(sinkPort, path, "TimedPoseVel2DSeq").empty());
  activate();
  requestPlan();
  ASSERT_TRUE(m_peer->waitForMessages(1, Seconds(20)));

  sink.signal(SIGSTOP);
  const Stopwatch frozen;
  ASSERT_TRUE(m_peer->sendGoal(goalSample(kGoalX, kGoalY, 2)));
  ASSERT_TRUE(m_peer->waitForMessages(2, Seconds(10))) << m_itinerix->process().error();
  figure("frozen path reader: goal to status for the other reader (s)",
         std::to_string(frozen.seconds()));
  EXPECT_EQ(connectorCount(path), 2u) << "dropped at the first timeout";
  EXPECT_TRUE(m_itinerix->process().waitForError("put failed, keeping the connection: ", Seconds(5)))
      << m_itinerix->process().error();

  std::size_t statuses = 2;
  while (connectorCount(path) == 2u && statuses < 8) {
    ASSERT_TRUE(m_peer->sendGoal(goalSample(kGoalX, kGoalY, static_cast<double>(++statuses))));
    ASSERT_TRUE(m_peer->waitForMessages(statuses, Seconds(30))) << m_itinerix->process().error();
  }
  // Dropping it asks the frozen peer first (notify_disconnect), which waits
  // for its call timeout.
  EXPECT_TRUE(eventually([&] { return connectorCount(path) == 1u; }, Seconds(30)))
      << m_itinerix->process().error();
  figure("frozen path reader: freeze to connector dropped (s)", std::to_string(frozen.seconds()));
  ASSERT_TRUE(m_peer->sendGoal(goalSample(kGoalX, kGoalY, 10)));
  ASSERT_TRUE(m_peer->waitForMessages(statuses + 1, Seconds(20)));
  EXPECT_EQ(m_peer->paths().size(), m_peer->messages().size());
  EXPECT_EQ(m_itinerix->state(), RTC::ACTIVE_STATE);
  sink.signal(SIGKILL);
}

// Two goal writers on the component's one goal port, as when a planner GUI
// and a mission executive both send goals: the second one's goals are planned
// too.
TEST_F(PortPeerFault, GoalsFromASecondWriterArePlanned) {
  start("serve");
  VEQ::TimedPose2DSeq secondGoal;
  RTC::OutPort<VEQ::TimedPose2DSeq> second("goal2", secondGoal);
  ASSERT_FALSE(
      connectData(second.getPortRef(), m_itinerix->port("goal"), "TimedPose2DSeq").empty());
  activate();
  ASSERT_TRUE(m_peer->sendStart(startSample(kStartX, kStartY)));
  secondGoal = goalSample(kGoalX, kGoalY, 0.25);
  ASSERT_TRUE(second.write());
  EXPECT_TRUE(m_peer->waitForMessages(1, Seconds(10)))
      << "the second writer's goal was never planned";
  second.shutdownPort();
}

}  // namespace
}  // namespace itinerix::fault
