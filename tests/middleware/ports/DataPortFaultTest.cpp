// Connections a port must refuse, samples it must reject, and peers that
// fail, hang or die while connected.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "DataPortPair.h"
#include "FakeTransfer.h"
#include "InPortCdrAccess.h"
#include "OrbEnvironment.h"
#include "Samples.h"
#include "ports/CdrCodec.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

using porttest::asCdrData;
using porttest::connectorCount;
using porttest::DataPortPair;
using porttest::dataProps;
using porttest::FakeBehaviour;
using porttest::FakeInPortCdr;
using porttest::FakeOutPortCdr;
using porttest::inPortCdrOf;
using porttest::LogCapture;
using porttest::Props;
using porttest::stringValue;
using RTC::ports::ByteOrder;
using RTC::ports::CdrBytes;
using RTC::ports::encodeCdr;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Sends a sample to prove that nothing is connected, so it suits a pair without any live
// connection; on a connected pair it would fail and leave a sample behind.
void expectClean(DataPortPair<RTC::TimedString>& pair) {
  EXPECT_EQ(connectorCount(pair.in.getPortRef()), 0u);
  EXPECT_EQ(connectorCount(pair.out.getPortRef()), 0u);
  EXPECT_FALSE(pair.send(samples::timedString(1, "nowhere")));
  EXPECT_FALSE(pair.in.isNew());
}

// ---- refused connections --------------------------------------------------

struct RefusedCase {
  // extra is laid over an otherwise valid flush connector for TimedString, so the one property in
  // it is the cause of the refusal.
  const char* name;
  Props extra;
  RTC::ReturnCode_t expected;
  // A part of the expected log text, which has to name the value that was refused.
  const char* logged;
};

class RefusedConnectionTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedConnectionTest, IsRefusedWithTheStandardCodeAndLeavesBothPortsClean) {
  const RefusedCase& c = GetParam();
  // Either port may be the one that finds the fault, so result, log and clean-up are checked with
  // each of them first in the list.
  for (bool inFirst : {false, true}) {
    SCOPED_TRACE(inFirst ? "connect on the InPort" : "connect on the OutPort");
    DataPortPair<RTC::TimedString> pair;
    // Created before the connect, whose messages it has to collect, and anew for each direction,
    // so the first run's text cannot satisfy the second.
    LogCapture log;
    EXPECT_EQ(pair.connect(dataProps("flush", "TimedString", c.extra), inFirst), c.expected);
    EXPECT_TRUE(contains(log.collected(), c.logged));
    expectClean(pair);
  }
}

// The codes differ by cause: an interface, dataflow or data type that does not fit gives
// BAD_PARAMETER, an unknown byte order UNSUPPORTED, and a publisher that cannot be set up
// RTC_ERROR.
INSTANTIATE_TEST_SUITE_P(
    DataPort, RefusedConnectionTest,
    ::testing::Values(
        RefusedCase{"UnknownInterfaceType",
                    {{"dataport.interface_type", "shared_memory"}},
                    RTC::BAD_PARAMETER,
                    "interface type \"shared_memory\" is not supported (corba_cdr is)"},
        RefusedCase{"DuplexDataflow",
                    {{"dataport.dataflow_type", "duplex"}},
                    RTC::BAD_PARAMETER,
                    "dataflow type \"duplex\" is not supported (push and pull are)"},
        RefusedCase{"OtherDataType",
                    {{"dataport.data_type", "TimedLong"}},
                    RTC::BAD_PARAMETER,
                    "data type \"TimedLong\" is not this port's \"TimedString\""},
        RefusedCase{"OtherRepositoryId",
                    {{"dataport.data_type", "IDL:RTC/TimedLong:1.0"}},
                    RTC::BAD_PARAMETER,
                    "data type \"IDL:RTC/TimedLong:1.0\" is not this port's"},
        RefusedCase{"UnknownByteOrder",
                    {{"dataport.serializer.cdr.endian", "middle,little"}},
                    RTC::UNSUPPORTED,
                    "byte order \"middle,little\" is neither little nor big"},
        RefusedCase{"PeriodicWithoutRate",
                    {{"dataport.subscription_type", "periodic"}},
                    RTC::RTC_ERROR,
                    "periodic needs a publisher.push_rate above 0 Hz"},
        RefusedCase{"UnknownSubscription",
                    {{"dataport.subscription_type", "sometimes"}},
                    RTC::RTC_ERROR,
                    "unknown subscription type \"sometimes\""}),
    itinerix::test::CaseName());

// A peer may name the type by its full repository id; "IDL:RTC/TimedString:1.0" has to match the
// port's own "TimedString".
TEST(DataPortConnect, AcceptsTheDataTypeAsARepositoryId) {
  DataPortPair<RTC::TimedString> pair;
  EXPECT_EQ(pair.connect(dataProps("new", "IDL:RTC/TimedString:1.0")), RTC::RTC_OK);
  EXPECT_EQ(connectorCount(pair.in.getPortRef()), 1u);
}

TEST(DataPortConnect, ADuplicateConnectorIdIsRefusedAndTheFirstConnectionKeepsWorking) {
  DataPortPair<RTC::TimedString> pair;
  ASSERT_EQ(pair.connectFlush(), RTC::RTC_OK);
  // The copy carries the connector id of the live connection, and that makes it a duplicate.
  RTC::ConnectorProfile again = pair.last;
  EXPECT_EQ(pair.out.getPortRef()->connect(again), RTC::PRECONDITION_NOT_MET);
  EXPECT_EQ(connectorCount(pair.in.getPortRef()), 1u);
  // The refusal must not tear down the connection that owns the id: one sample goes out and
  // exactly one arrives.
  EXPECT_TRUE(pair.send(samples::timedString(1, "still")));
  EXPECT_EQ(pair.drain().size(), 1u);
}

// The result is a reference that the caller has to release. The unchecked narrow matters: a
// checked one could call the peer to ask for its type, and no such port answers there.
RTC::PortService_ptr unreachablePort() {
  CORBA::Object_var obj = testorb::orb()->string_to_object("corbaloc::127.0.0.1:1/NoSuchPort");
  return RTC::PortService::_unchecked_narrow(obj);
}

TEST(DataPortConnect, AnUnreachablePeerIsRefusedWhereverItStandsInTheList) {
  RTC::PortService_var dead = unreachablePort();
  for (bool deadFirst : {false, true}) {
    SCOPED_TRACE(deadFirst ? "dead port first" : "dead port second");
    DataPortPair<RTC::TimedString> pair;
    RTC::PortService_ptr own = pair.out.getPortRef();
    RTC::ConnectorProfile p =
        deadFirst ? porttest::profile({dead.in(), own}, dataProps("flush", "TimedString"))
                  : porttest::profile({own, dead.in()}, dataProps("flush", "TimedString"));
    LogCapture log;
    // The call is made on the local port even when the dead one heads the list, so the local port
    // has to pass the request to a first entry that cannot answer.
    EXPECT_EQ(own->connect(p), RTC::BAD_PARAMETER);
    EXPECT_TRUE(contains(log.collected(), "is unreachable: TRANSIENT"));
    expectClean(pair);
  }
}

TEST(DataPortConnect, TheConnectionLimitOfEitherPortRefusesOneMore) {
  for (bool limitOnIn : {false, true}) {
    SCOPED_TRACE(limitOnIn ? "InPort limit" : "OutPort limit");
    coil::Properties limited;
    limited.setProperty("connection_limit", "1");
    // The first constructor argument holds the InPort's options and the second the OutPort's, so
    // exactly one side has the limit.
    DataPortPair<RTC::TimedString> pair(limitOnIn ? limited : coil::Properties(),
                                        limitOnIn ? coil::Properties() : limited);
    ASSERT_EQ(pair.connectFlush(), RTC::RTC_OK);
    LogCapture log;
    // A profile of its own and not pair.last, whose id would be refused as a duplicate.
    RTC::ConnectorProfile second = porttest::profile({pair.out.getPortRef(), pair.in.getPortRef()},
                                                     dataProps("flush", "TimedString"));
    EXPECT_EQ(pair.out.getPortRef()->connect(second), RTC::RTC_ERROR);
    EXPECT_TRUE(contains(log.collected(), "refused: connection_limit 1 reached"));
    // One connector on each port: the side without a limit must not keep its half of the refused
    // connection.
    EXPECT_EQ(connectorCount(pair.out.getPortRef()), 1u);
    EXPECT_EQ(connectorCount(pair.in.getPortRef()), 1u);
  }
}

TEST(DataPortConnect, NilPortsInTheListAreRefused) {
  DataPortPair<RTC::TimedString> pair;
  // One pair serves both rounds, because a refusal has to leave the ports as they were.
  for (bool nilFirst : {true, false}) {
    SCOPED_TRACE(nilFirst ? "nil first" : "nil second");
    RTC::PortService_ptr own = pair.out.getPortRef();
    RTC::ConnectorProfile p =
        nilFirst
            ? porttest::profile({RTC::PortService::_nil(), own}, dataProps("flush", "TimedString"))
            : porttest::profile({own, RTC::PortService::_nil()}, dataProps("flush", "TimedString"));
    EXPECT_EQ(own->connect(p), RTC::BAD_PARAMETER);
    expectClean(pair);
  }
}

// The profile lists the InPort alone, so the OutPort has no place in the chain from which to pass
// the call on, and must refuse it.
TEST(DataPortConnect, APortThatIsNotInTheListRefusesNotifyConnect) {
  DataPortPair<RTC::TimedString> pair;
  RTC::ConnectorProfile p =
      porttest::profile({pair.in.getPortRef()}, dataProps("flush", "TimedString"));
  p.connector_id = CORBA::string_dup("not-mine");
  EXPECT_EQ(pair.out.getPortRef()->notify_connect(p), RTC::BAD_PARAMETER);
  expectClean(pair);
}

// A port listed twice would send the notify_connect chain round for ever:
// refused at once, on connect and on notify_connect alike.
struct TwiceListedCase {
  const char* name;
  std::vector<bool> inPortAt;  // per list entry: the InPort (else the OutPort)
};

class TwiceListedPortTest : public ::testing::TestWithParam<TwiceListedCase> {};

TEST_P(TwiceListedPortTest, IsRefusedWithoutAChainAndLeavesBothPortsClean) {
  for (bool viaConnect : {true, false}) {
    SCOPED_TRACE(viaConnect ? "connect" : "notify_connect");
    DataPortPair<RTC::TimedString> pair;
    // Built with an empty list and filled below, because the number of ports comes from the case
    // at run time.
    RTC::ConnectorProfile p = porttest::profile({}, dataProps("flush", "TimedString"));
    const std::vector<bool>& inPortAt = GetParam().inPortAt;
    p.ports.length(static_cast<CORBA::ULong>(inPortAt.size()));
    for (CORBA::ULong i = 0; i < p.ports.length(); ++i) {
      // The sequence element takes ownership of what is assigned and releases it later, so it
      // needs a reference of its own. The same port may be duplicated for several entries.
      p.ports[i] =
          RTC::PortService::_duplicate(inPortAt[i] ? pair.in.getPortRef() : pair.out.getPortRef());
    }
    p.connector_id = CORBA::string_dup(viaConnect ? "" : "twice");
    // The call goes to the port in the first slot, which may be either of the two.
    RTC::PortService_ptr first = p.ports[0];
    LogCapture log;
    EXPECT_EQ(viaConnect ? first->connect(p) : first->notify_connect(p), RTC::BAD_PARAMETER);
    EXPECT_TRUE(contains(log.collected(), "lists a port more than once"));
    expectClean(pair);
    // An ordinary connection on the same ports must still succeed, so the refused profile may
    // leave nothing behind.
    EXPECT_EQ(pair.connectFlush(), RTC::RTC_OK);
  }
}

// true stands for the InPort, so {false, true, false} reads OutPort, InPort, OutPort. The five
// rows put the repeat next to its twin or at the far end of the list.
INSTANTIATE_TEST_SUITE_P(
    DataPort, TwiceListedPortTest,
    ::testing::Values(TwiceListedCase{"OutPortTwice", {false, false}},
                      TwiceListedCase{"InPortTwice", {true, true}},
                      TwiceListedCase{"FirstAgainAtTheEnd", {false, true, false}},
                      TwiceListedCase{"SecondAgainAtTheEnd", {true, false, false}},
                      TwiceListedCase{"LastTwice", {false, true, true}}),
    itinerix::test::CaseName());

// ---- garbage on the transport -------------------------------------------

struct GarbageCase {
  const char* name;
  CdrBytes (*bytes)();  // built once the ORB runs
};

CdrBytes truncatedSequence() {
  CdrBytes b = encodeCdr(samples::poseSeq(1, 3, 2), ByteOrder::Little);
  // Cutting five bytes off the end leaves a sequence that announces more poses than its bytes can
  // fill.
  b.resize(b.size() - 5);
  return b;
}
// The encoding itself is valid, but the connector agreed on little-endian, so the counts are read
// with their bytes reversed.
CdrBytes bigEndianSample() { return encodeCdr(samples::poseSeq(1, 3, 2), ByteOrder::Big); }
CdrBytes billionElements() {
  // The sample holds no poses, so the count is the one thing changed. Its bytes f0 ff ff ff read
  // in little-endian order as 4,294,967,280, which the decoder has to check against the bytes left
  // before it makes room for them.
  CdrBytes b = encodeCdr(samples::poseSeq(1, 0), ByteOrder::Little);
  // the data sequence (after tm and an empty id) claims 0xfffffff0 poses
  b[12] = 0xf0;
  b[13] = b[14] = b[15] = 0xff;
  return b;
}
CdrBytes trailingOctets() {
  CdrBytes b = encodeCdr(samples::poseSeq(1, 1), ByteOrder::Little);
  // What comes before these four bytes is a complete sample, so decoding must also insist that the
  // data ends where the sample does.
  b.insert(b.end(), {0, 0, 0, 0});
  return b;
}
CdrBytes nothing() { return {}; }

class GarbagePutTest : public ::testing::TestWithParam<GarbageCase> {};

TEST_P(GarbagePutTest, IsRejectedWithPortErrorAndNeverReachesTheComponent) {
  DataPortPair<VEQ::TimedPose2DSeq> pair;
  ASSERT_EQ(pair.connectFlush(), RTC::RTC_OK);
  // The test calls the InPort's transfer object directly, as a remote peer could. Going through
  // the OutPort would encode the sample properly and never produce such bytes.
  OpenRTM::InPortCdr_var cdr = inPortCdrOf(pair.last);
  LogCapture log;
  EXPECT_EQ(cdr->put(asCdrData(GetParam().bytes())), OpenRTM::PORT_ERROR);
  EXPECT_TRUE(
      contains(log.collected(), "refused a sample that does not decode (little byte order)"));
  EXPECT_FALSE(pair.in.isNew());
  EXPECT_FALSE(pair.in.read());
  // The connection itself is unharmed.
  EXPECT_EQ(cdr->put(asCdrData(encodeCdr(samples::poseSeq(2, 2, 1), ByteOrder::Little))),
            OpenRTM::PORT_OK);
  // Exactly one sample: the good one. The rejected bytes must not have taken a place in the
  // buffer.
  const auto got = pair.drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0] == samples::poseSeq(2, 2, 1));
}

INSTANTIATE_TEST_SUITE_P(DataPort, GarbagePutTest,
                         ::testing::Values(GarbageCase{"Truncated", truncatedSequence},
                                           GarbageCase{"WrongByteOrder", bigEndianSample},
                                           GarbageCase{"SequenceOfFourBillion", billionElements},
                                           GarbageCase{"TrailingOctets", trailingOctets},
                                           GarbageCase{"Empty", nothing}),
                         itinerix::test::CaseName());

// ---- peers that answer, fail, hang or die --------------------------------

// Connects out to the fake as a peer InPort would: the profile carries the
// fake's IOR, the OutPort is the only local port.
template <class T>
RTC::ReturnCode_t connectToFake(RTC::OutPort<T>& out, const FakeInPortCdr& fake,
                                const char* subscription, RTC::ConnectorProfile& p,
                                const Props& extra = {}) {
  Props props = dataProps(subscription, "TimedString", extra);
  // The fake is not a port and cannot add its reference during the connect, so it has to be in the
  // profile beforehand.
  props.emplace_back("dataport.corba_cdr.inport_ior", fake.ior());
  // p is filled for the caller, who needs the connector id from it afterwards.
  p = porttest::profile({out.getPortRef()}, props);
  return out.getPortRef()->connect(p);
}

// One row pairs what the peer's put() returns with the status the OutPort has to report for it.
struct AnswerCase {
  const char* name;
  OpenRTM::PortStatus answer;
  RTC::DataPortStatus::Enum status;
};

class PeerAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(PeerAnswerTest, IsReportedByWriteAndKeepsTheConnection) {
  const AnswerCase& c = GetParam();
  DataPortPair<RTC::TimedString> pair;
  FakeInPortCdr fake(FakeBehaviour::Answer, c.answer);
  RTC::ConnectorProfile p;
  ASSERT_EQ(connectToFake(pair.out, fake, "flush", p), RTC::RTC_OK);
  // send() returns true for PORT_OK alone; the exact reason for a failure is found in getStatus().
  EXPECT_EQ(pair.send(samples::timedString(1, "x")), c.status == RTC::DataPortStatus::PORT_OK);
  EXPECT_EQ(pair.out.getStatus(0), c.status);
  EXPECT_EQ(pair.send(samples::timedString(2, "y")), c.status == RTC::DataPortStatus::PORT_OK);
  // Two sends must give two calls, so an unfavourable answer neither stops later samples nor
  // causes a retry.
  EXPECT_EQ(fake.calls(), 2);
  EXPECT_EQ(connectorCount(pair.out.getPortRef()), 1u);
}

// BUFFER_EMPTY has no matching send status and ends as UNKNOWN_ERROR, so six answers lead to five
// statuses.
INSTANTIATE_TEST_SUITE_P(
    DataPort, PeerAnswerTest,
    ::testing::Values(
        AnswerCase{"PortOk", OpenRTM::PORT_OK, RTC::DataPortStatus::PORT_OK},
        AnswerCase{"PortError", OpenRTM::PORT_ERROR, RTC::DataPortStatus::PORT_ERROR},
        AnswerCase{"BufferFull", OpenRTM::BUFFER_FULL, RTC::DataPortStatus::SEND_FULL},
        AnswerCase{"BufferTimeout", OpenRTM::BUFFER_TIMEOUT, RTC::DataPortStatus::SEND_TIMEOUT},
        AnswerCase{"BufferEmpty", OpenRTM::BUFFER_EMPTY, RTC::DataPortStatus::UNKNOWN_ERROR},
        AnswerCase{"UnknownError", OpenRTM::UNKNOWN_ERROR, RTC::DataPortStatus::UNKNOWN_ERROR}),
    itinerix::test::CaseName());

// The lines of a connector dropped after failed calls ("put", "get"): each
// failure but the last says the connection stays, unless the peer was gone.
void expectLossLogged(const std::string& text, const std::string& id, const std::string& call,
                      const char* cause, bool gone) {
  EXPECT_TRUE(
      contains(text, "connector " + id + ": " + call + " failed, the connection is lost: " + cause))
      << text;
  // Checked in both directions: a peer that merely fails must have this line, and a peer known
  // gone must not have it.
  EXPECT_EQ(contains(text, "connector " + id + ": " + call + " failed, keeping the connection: "),
            !gone)
      << text;
  EXPECT_TRUE(contains(text, "connector " + id + ": the peer is lost; dropping the connector"));
}

// A hung peer needs another process: omniORB's call timeout does not apply
// to calls inside one (see the two-process test).
enum class Failure { Throws, Gone };

// One row: how the peer fails, which publisher meets the failure, and the exception name that the
// log has to give as its cause.
struct LostCase {
  const char* name;
  Failure failure;
  const char* subscription;
  const char* logged;
};

class LostPeerTest : public ::testing::TestWithParam<LostCase> {};

// A peer known gone is dropped at its first failure; one that only fails is
// kept until its puts have failed for three put timeouts in a row. The other
// connector keeps every sample.
TEST_P(LostPeerTest, IsDroppedWithoutDisturbingTheOtherConnection) {
  const LostCase& c = GetParam();
  const bool gone = c.failure == Failure::Gone;
  DataPortPair<RTC::TimedString> pair;
  // The healthy connection is made first and must come through the loss of the other one
  // untouched.
  ASSERT_EQ(pair.connectFlush(), RTC::RTC_OK);
  FakeInPortCdr fake(gone ? FakeBehaviour::Answer : FakeBehaviour::ThrowTransient);
  // Deactivated before the connect, so the profile carries a reference to an object that no longer
  // exists. The connection is still accepted, because the loss shows at the first put.
  if (gone) fake.deactivate();
  RTC::ConnectorProfile p;
  LogCapture log;
  // The push rate is there for the periodic case, which needs one. The short put timeout keeps the
  // wait for three of them in a row brief.
  ASSERT_EQ(connectToFake(pair.out, fake, c.subscription, p,
                          {{"dataport.publisher.push_rate", "100"},
                           {"dataport.outport.put_timeout", "0.02"}}),
            RTC::RTC_OK);
  ASSERT_EQ(connectorCount(pair.out.getPortRef()), 2u);

  std::vector<CORBA::ULong> sent;
  // Numbers the samples 1, 2, 3 and so on and records each one. The result of send() is not
  // checked, since the failing connector can make it false although the healthy peer got its
  // sample.
  const auto send = [&](const char* text) {
    sent.push_back(static_cast<CORBA::ULong>(sent.size() + 1));
    pair.send(samples::timedString(sent.back(), text));
  };
  send("one");
  if (!gone) {
    // A "new" publisher calls the peer from its own thread, so the first failure has to be awaited
    // before the connector count says anything.
    ASSERT_TRUE(porttest::eventually([&] { return fake.calls() >= 1; }));
    EXPECT_EQ(connectorCount(pair.out.getPortRef()), 2u) << "dropped at the first failure";
  }
  // A connector is judged by its failing puts, so each round has to send another sample. Nobody
  // drains the healthy InPort meanwhile and it keeps eight samples: "one", the repeats and the
  // three "more" must not exceed that, which leaves room for four repeats.
  ASSERT_TRUE(porttest::eventually([&] {
    if (connectorCount(pair.out.getPortRef()) == 1u) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    send("again");
    return false;
  }));
  RTC::ConnectorProfileList_var left = pair.out.getPortRef()->get_connector_profiles();
  // One connector left is not enough; it has to be the healthy one.
  EXPECT_EQ(std::string(left[0].connector_id), std::string(pair.last.connector_id));
  const int callsWhenDropped = fake.calls();
  // These reach the healthy InPort while the fake's count stands still, so the dropped connector
  // really gets no more samples.
  for (int i = 0; i < 3; ++i) send("more");
  EXPECT_EQ(fake.calls(), callsWhenDropped);
  if (gone) {
    EXPECT_LE(fake.calls(), 1);
  }

  expectLossLogged(log.collected(), p.connector_id.in(), "put", c.logged, gone);

  std::vector<CORBA::ULong> got;
  for (const auto& s : pair.drain()) got.push_back(s.tm.sec);
  // Equal lists mean that the healthy connection lost nothing, repeated nothing and kept the order
  // while the other one was failing and being dropped.
  EXPECT_EQ(got, sent);
}

// Both kinds of failure are met by the flush publisher inside write() and by a publisher with its
// own thread, "new" or periodic.
INSTANTIATE_TEST_SUITE_P(
    DataPort, LostPeerTest,
    ::testing::Values(LostCase{"ThrowsFlush", Failure::Throws, "flush", "TRANSIENT"},
                      LostCase{"GoneFlush", Failure::Gone, "flush", "OBJECT_NOT_EXIST"},
                      LostCase{"ThrowsNew", Failure::Throws, "new", "TRANSIENT"},
                      LostCase{"GonePeriodic", Failure::Gone, "periodic", "OBJECT_NOT_EXIST"}),
    itinerix::test::CaseName());

struct LostPullCase {
  const char* name;
  Failure failure;
  const char* logged;
};

class LostPullPeerTest : public ::testing::TestWithParam<LostPullCase> {};

// A pull connector judges its failing gets as a push connector its puts: a
// peer known gone is dropped at its first failure, one that only fails is
// kept until its gets have failed for three get timeouts in a row.
TEST_P(LostPullPeerTest, IsDroppedAsAPushConnectorWouldBe) {
  const LostPullCase& c = GetParam();
  const bool gone = c.failure == Failure::Gone;
  DataPortPair<RTC::TimedString> pair;
  // The BUFFER_EMPTY answer matters just for a fake that answers; the throwing one fails before it
  // gives any.
  FakeOutPortCdr fake(gone ? FakeBehaviour::Answer : FakeBehaviour::ThrowTransient,
                      OpenRTM::BUFFER_EMPTY);
  if (gone) fake.deactivate();
  Props props =
      dataProps("flush", "TimedString",
                {{"dataport.dataflow_type", "pull"}, {"dataport.inport.get_timeout", "0.02"}});
  // For a pull the peer is the OutPort's side, so its reference goes under the outport key and the
  // InPort is the one local port.
  props.emplace_back("dataport.corba_cdr.outport_ior", fake.ior());
  RTC::ConnectorProfile p = porttest::profile({pair.in.getPortRef()}, props);
  LogCapture log;
  ASSERT_EQ(pair.in.getPortRef()->connect(p), RTC::RTC_OK);

  // On a pull connection isNew() itself asks the peer, so this is the first get, and the count of
  // 1 below confirms it.
  EXPECT_FALSE(pair.in.isNew());
  if (gone) {
    // No further get: the first one's failure alone drops the connector.
    EXPECT_TRUE(porttest::eventually([&] { return connectorCount(pair.in.getPortRef()) == 0u; }))
        << "kept after its peer was known gone";
  } else {
    EXPECT_EQ(fake.calls(), 1);
    EXPECT_EQ(connectorCount(pair.in.getPortRef()), 1u) << "dropped at the first failure";
  }
  // Without further calls of isNew() a merely failing peer would never be judged again, so each
  // round makes one more get. For a peer known gone the count is already 0 and the first round
  // ends the wait.
  ASSERT_TRUE(porttest::eventually([&] {
    if (connectorCount(pair.in.getPortRef()) == 0u) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    pair.in.isNew();
    return false;
  }));
  const int callsWhenDropped = fake.calls();
  // With the connector gone isNew() has nobody to ask, so it returns false and the fake's count
  // stays where it was.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(pair.in.isNew());
  EXPECT_EQ(fake.calls(), callsWhenDropped);

  expectLossLogged(log.collected(), p.connector_id.in(), "get", c.logged, gone);
}

INSTANTIATE_TEST_SUITE_P(DataPort, LostPullPeerTest,
                         ::testing::Values(LostPullCase{"Throws", Failure::Throws, "TRANSIENT"},
                                           LostPullCase{"Gone", Failure::Gone, "OBJECT_NOT_EXIST"}),
                         itinerix::test::CaseName());

// A "new" publisher queues: write() returns at once even while the peer
// hangs.
TEST(DataPortPublisher, NewNeverWaitsForAHungPeer) {
  // Declared before the port that is bound to it, so it outlives the port.
  RTC::TimedString value;
  RTC::OutPort<RTC::TimedString> out("out", value);
  FakeInPortCdr fake(FakeBehaviour::Hang);
  RTC::ConnectorProfile p;
  // The long put timeout keeps the held put from being given up while the writes run.
  ASSERT_EQ(connectToFake(out, fake, "new", p, {{"dataport.outport.put_timeout", "30"}}),
            RTC::RTC_OK);
  // The hundred writes return true although the peer has not answered, because a sample counts as
  // written once it is queued.
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(out.write());
  // The held put is let go before the port shuts down, so the publisher's thread is no longer
  // stuck in the call.
  fake.release();
  out.shutdownPort();
}

}  // namespace
