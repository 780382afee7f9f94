// Two data ports in one process, connected through PortService::connect as
// a tool connects them (collocated CORBA calls, the same path as remote).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DataPortPair.h"
#include "OrbEnvironment.h"
#include "Samples.h"
#include "ports/CdrCodec.h"
#include "rtm/NVUtil.h"

namespace {

using porttest::connectorCount;
using porttest::DataPortPair;
using porttest::dataProps;
using porttest::Props;
using porttest::stringValue;

// Lets a test write port options as a braced list and hand them to DataPortPair as
// coil::Properties.
coil::Properties options(const Props& props) {
  coil::Properties p;
  for (const auto& kv : props) p.setProperty(kv.first, kv.second);
  return p;
}

// ---- advertised profiles ------------------------------------------------

template <class T>
void expectAdvertised(const char* simpleName) {
  SCOPED_TRACE(simpleName);
  DataPortPair<T> pair;
  RTC::PortProfile_var in = pair.in.getPortProfile();
  RTC::PortProfile_var out = pair.out.getPortProfile();
  EXPECT_STREQ(in->name, "Sink0.in");
  EXPECT_STREQ(out->name, "Source0.out");
  EXPECT_EQ(stringValue(in->properties, "port.port_type"), "DataInPort");
  EXPECT_EQ(stringValue(out->properties, "port.port_type"), "DataOutPort");
  EXPECT_EQ(stringValue(in->properties, "dataport.data_type"), simpleName);
  EXPECT_EQ(stringValue(out->properties, "dataport.data_type"), simpleName);
  // The two ends differ here: the OutPort lists the subscription types it offers, while the InPort
  // takes whatever comes.
  EXPECT_EQ(stringValue(in->properties, "dataport.subscription_type"), "Any");
  EXPECT_EQ(stringValue(out->properties, "dataport.subscription_type"), "flush, new, periodic");
  // These values are the same at both ends. Nothing is connected yet, and data ports offer no
  // service interfaces, so both lists are empty.
  for (const RTC::PortProfile_var* p : {&in, &out}) {
    EXPECT_EQ(stringValue((*p)->properties, "dataport.interface_type"), "corba_cdr");
    EXPECT_EQ(stringValue((*p)->properties, "dataport.dataflow_type"), "push,pull");
    EXPECT_EQ((*p)->interfaces.length(), 0u);
    EXPECT_EQ((*p)->connector_profiles.length(), 0u);
  }
  // Compares the objects behind the references, since two references to one port need not be the
  // same pointer.
  EXPECT_TRUE(in->port_ref->_is_equivalent(pair.in.getPortRef()));
}

// The advertised name has neither module nor version: VEQ::TimedPose2D appears as "TimedPose2D".
TEST(DataPortProfile, AdvertisesTheSimpleTypeNameAndTheStandardKeys) {
  expectAdvertised<RTC::TimedString>("TimedString");
  expectAdvertised<VEQ::TimedPose2D>("TimedPose2D");
  expectAdvertised<VEQ::TimedPose2DSeq>("TimedPose2DSeq");
  expectAdvertised<VEQ::TimedPoseVel2DSeq>("TimedPoseVel2DSeq");
}

// An option given to the port's constructor shows up in its profile under the same key.
TEST(DataPortProfile, AdvertisesThePortOptions) {
  DataPortPair<RTC::TimedString> pair(options({{"buffer.length", "4"}}));
  RTC::PortProfile_var in = pair.in.getPortProfile();
  EXPECT_EQ(stringValue(in->properties, "buffer.length"), "4");
}

// ---- delivery -----------------------------------------------------------

template <class T>
void expectDeliveredInOrder(const std::vector<T>& samples, bool inFirst) {
  // A new pair for each call, so no sample of an earlier run can be left in the buffer. inFirst
  // selects the port that stands first and starts the connection.
  DataPortPair<T> pair;
  ASSERT_EQ(pair.connectFlush({}, inFirst), RTC::RTC_OK);
  for (T s : samples) EXPECT_TRUE(pair.out.write(s));
  // A flush connector delivers inside write(), so there is nothing to wait for. The InPort keeps
  // eight samples by default; a longer list than that would lose its oldest ones here.
  const std::vector<T> got = pair.drain();
  // The size is asserted before the loop, which uses one index for both vectors.
  ASSERT_EQ(got.size(), samples.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == samples[i]) << "sample " << i;
}

// The middle sample has an empty text, which must arrive as a sample of its own and not be
// skipped.
TEST(DataPortDelivery, TimedStringsArriveIntactAndInOrder) {
  const std::vector<RTC::TimedString> samples = {samples::timedString(1, "Itinerix:SUCCESS"),
                                                 samples::timedString(2, ""),
                                                 samples::timedString(3, "Itinerix:FAILED")};
  expectDeliveredInOrder(samples, false);
  expectDeliveredInOrder(samples, true);
}

TEST(DataPortDelivery, PosesArriveIntactAndInOrder) {
  const std::vector<VEQ::TimedPose2D> samples = {samples::pose(1, 0.5), samples::pose(2, -7.25, 3),
                                                 samples::pose(3, 1e9, 1)};
  expectDeliveredInOrder(samples, false);
  expectDeliveredInOrder(samples, true);
}

// Sequences of 0, 5, 0 and 1000 poses: an empty one after a filled one would reveal elements left
// over from the sample before.
TEST(DataPortDelivery, PoseSequencesArriveIntactIncludingEmptyOnes) {
  const std::vector<VEQ::TimedPose2DSeq> samples = {
      samples::poseSeq(1, 0), samples::poseSeq(2, 5, 2), samples::poseSeq(3, 0, 4),
      samples::poseSeq(4, 1000)};
  expectDeliveredInOrder(samples, false);
  expectDeliveredInOrder(samples, true);
}

TEST(DataPortDelivery, WriteSendsTheBoundVariable) {
  DataPortPair<VEQ::TimedPose2D> pair;
  ASSERT_EQ(pair.connectFlush(), RTC::RTC_OK);
  // write() without an argument sends the variable the OutPort was bound to, and read() stores
  // into the one bound to the InPort. The test therefore sets pair.sent and looks at
  // pair.received.
  pair.sent = samples::pose(9, 4.0, 2);
  EXPECT_TRUE(pair.out.write());
  ASSERT_TRUE(pair.in.isNew());
  EXPECT_TRUE(pair.in.read());
  EXPECT_TRUE(pair.received == samples::pose(9, 4.0, 2));
}

TEST(DataPortDelivery, BothSidesHoldTheSameCompletedProfile) {
  DataPortPair<RTC::TimedString> pair;
  ASSERT_EQ(pair.connectFlush(), RTC::RTC_OK);
  const std::string id = pair.last.connector_id.in();
  // 36 characters is the length of a UUID in its usual text form.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(stringValue(pair.last.properties, "dataport.serializer.cdr.endian"), "little,big");
  EXPECT_EQ(stringValue(pair.last.properties, "dataport.corba_cdr.inport_ior").substr(0, 4),
            "IOR:");
  // The InPort is published twice, as an IOR string and as an object reference inside an Any.
  // to_object() extracts a reference of whatever interface, so a successful extraction is what
  // gets checked.
  CORBA::Object_ptr ref = CORBA::Object::_nil();
  EXPECT_TRUE(NVUtil::find(pair.last.properties, "dataport.corba_cdr.inport_ref") >>=
              CORBA::Any::to_object(ref));
  // The casts give both elements the common base type, without which the braced list would have no
  // single type to loop over.
  for (RTC::PortBase* port :
       {static_cast<RTC::PortBase*>(&pair.in), static_cast<RTC::PortBase*>(&pair.out)}) {
    RTC::ConnectorProfileList_var list = port->getPortRef()->get_connector_profiles();
    ASSERT_EQ(list->length(), 1u);
    EXPECT_EQ(std::string(list[0].connector_id), id);
  }
}

// With no connector write() reports failure, and read() returns false because no sample has ever
// arrived to be handed out.
TEST(DataPortDelivery, WriteWithoutConnectorFailsAndReadFindsNothing) {
  DataPortPair<RTC::TimedString> pair;
  EXPECT_FALSE(pair.out.write());
  EXPECT_FALSE(pair.in.isNew());
  EXPECT_TRUE(pair.in.isEmpty());
  EXPECT_FALSE(pair.in.read());
}

TEST(DataPortDelivery, BigEndianConnectorsCarrySamplesIntact) {
  DataPortPair<VEQ::TimedPose2DSeq> pair;
  // The upper-case spelling has to be accepted as well, and the order of preference puts big
  // before little.
  ASSERT_EQ(pair.connectFlush({{"dataport.serializer.cdr.endian", "BIG,little"}}), RTC::RTC_OK);
  EXPECT_TRUE(pair.send(samples::poseSeq(5, 3, 2)));
  const auto got = pair.drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0] == samples::poseSeq(5, 3, 2));
}

TEST(DataPortDelivery, QueuedPublishersDeliverFromTheirThreads) {
  // No extra property selects "new"; the push rate selects "periodic". At 200 Hz the periodic
  // publisher has a turn every 5 ms.
  for (const Props& extra : {Props{}, Props{{"dataport.publisher.push_rate", "200"}}}) {
    const char* kind = extra.empty() ? "new" : "periodic";
    SCOPED_TRACE(kind);
    DataPortPair<RTC::TimedString> pair;
    ASSERT_EQ(pair.connect(dataProps(kind, "TimedString", extra)), RTC::RTC_OK);
    EXPECT_TRUE(pair.send(samples::timedString(1, "first")));
    // Delivery happens on the publisher's thread, so the sample may arrive after send() has
    // returned and the test has to wait for it.
    ASSERT_TRUE(porttest::eventually([&] { return pair.in.isNew(); }));
    ASSERT_TRUE(pair.in.read());
    EXPECT_TRUE(pair.received == samples::timedString(1, "first"));
  }
}

TEST(DataPortDelivery, PullConnectionsDeliverWhenTheComponentReads) {
  for (bool inFirst : {false, true}) {
    SCOPED_TRACE(inFirst ? "connect on the InPort" : "connect on the OutPort");
    DataPortPair<VEQ::TimedPose2DSeq> pair;
    ASSERT_EQ(
        pair.connect(dataProps("flush", "TimedPose2DSeq", {{"dataport.dataflow_type", "pull"}}),
                     inFirst),
        RTC::RTC_OK);
    // For a pull connection the OutPort publishes its reference and the InPort publishes none, the
    // reverse of push.
    EXPECT_EQ(stringValue(pair.last.properties, "dataport.corba_cdr.outport_ior").substr(0, 4),
              "IOR:");
    EXPECT_EQ(stringValue(pair.last.properties, "dataport.corba_cdr.inport_ior"), "");
    EXPECT_FALSE(pair.in.isNew());
    EXPECT_TRUE(pair.send(samples::poseSeq(1, 0)));
    // Both samples wait in a queue until the InPort asks for them; drain() then gets them oldest
    // first.
    EXPECT_TRUE(pair.send(samples::poseSeq(2, 3, 1)));
    const auto got = pair.drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0] == samples::poseSeq(1, 0));
    EXPECT_TRUE(got[1] == samples::poseSeq(2, 3, 1));
    EXPECT_EQ(pair.out.getPortRef()->disconnect(pair.last.connector_id), RTC::RTC_OK);
    EXPECT_EQ(connectorCount(pair.in.getPortRef()), 0u);
    // Once disconnected the OutPort has nowhere to queue a sample, so writing fails as it does
    // without any connector.
    EXPECT_FALSE(pair.send(samples::poseSeq(3, 1)));
  }
}

TEST(DataPortDelivery, IoModeChoosesThePublisherOfNewerPeers) {
  DataPortPair<RTC::TimedString> pair;
  // The subscription type is periodic but no push rate is given, which would normally be refused.
  // That the connection succeeds shows that io_mode decides the publisher here.
  ASSERT_EQ(pair.connect(dataProps("periodic", "TimedString", {{"dataport.io_mode", "block"}})),
            RTC::RTC_OK);
  EXPECT_TRUE(pair.send(samples::timedString(1, "sync")));
  EXPECT_TRUE(pair.in.isNew());  // flush delivered inside write()
}

// ---- buffer -------------------------------------------------------------

std::vector<CORBA::ULong> seconds(const std::vector<RTC::TimedString>& got) {
  // The tests number their samples in tm.sec, so this list tells which samples survived and in
  // what order.
  std::vector<CORBA::ULong> s;
  for (const auto& g : got) s.push_back(g.tm.sec);
  return s;
}

TEST(DataPortBuffer, DefaultRingKeepsTheNewestEightAndReadsBackTheLast) {
  DataPortPair<RTC::TimedString> pair;
  ASSERT_EQ(pair.connectFlush(), RTC::RTC_OK);
  for (CORBA::ULong i = 1; i <= 10; ++i) EXPECT_TRUE(pair.send(samples::timedString(i, "x")));
  // Ten writes into a ring of eight push out samples 1 and 2 and leave 3 to 10. The writes still
  // return true, since overwriting the oldest is no failure.
  EXPECT_EQ(seconds(pair.drain()), (std::vector<CORBA::ULong>{3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_FALSE(pair.in.isNew());
  // The variable is spoilt first, so the 10 found below must have been stored by this read. With
  // the ring empty, read() still succeeds and hands out the last sample again.
  pair.received = samples::timedString(0, "clobbered");
  EXPECT_TRUE(pair.in.read());
  EXPECT_EQ(pair.received.tm.sec, 10u);
}

// The same limit applies when samples wait for a pull: of ten written, 3 to 10 remain.
TEST(DataPortBuffer, APullQueueKeepsTheNewestEight) {
  DataPortPair<RTC::TimedString> pair;
  ASSERT_EQ(pair.connect(dataProps("flush", "TimedString", {{"dataport.dataflow_type", "pull"}})),
            RTC::RTC_OK);
  for (CORBA::ULong i = 1; i <= 10; ++i) EXPECT_TRUE(pair.send(samples::timedString(i, "x")));
  EXPECT_EQ(seconds(pair.drain()), (std::vector<CORBA::ULong>{3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(DataPortBuffer, DoNothingRefusesWhenFullAndKeepsTheConnection) {
  DataPortPair<RTC::TimedString> pair;
  ASSERT_EQ(pair.connectFlush({{"dataport.buffer.length", "2"},
                               {"dataport.buffer.write.full_policy", "do_nothing"}}),
            RTC::RTC_OK);
  EXPECT_TRUE(pair.send(samples::timedString(1, "a")));
  EXPECT_TRUE(pair.send(samples::timedString(2, "b")));
  // With a length of 2 the third sample finds the buffer full. It is refused and not written over
  // the first, so 1 and 2 are what remains.
  EXPECT_FALSE(pair.send(samples::timedString(3, "c")));
  // Index 0 is the first connector of the OutPort, here the sole one. A full peer is reported
  // through the status and does not cost the connection.
  EXPECT_EQ(pair.out.getStatus(0), RTC::DataPortStatus::SEND_FULL);
  EXPECT_EQ(connectorCount(pair.out.getPortRef()), 1u);
  EXPECT_EQ(seconds(pair.drain()), (std::vector<CORBA::ULong>{1, 2}));
}

TEST(DataPortBuffer, LengthComesFromThePortOptionsOrTheInPortSideOfTheConnector) {
  struct Case {
    const char* name;
    Props portOptions;
    Props connectorExtra;
    std::size_t kept;
  };
  // Ten samples are written in each case and the number kept reveals the length in use. A length
  // for the OutPort's side leaves the InPort at its default of 8, and so does the negative value.
  for (const Case& c : {Case{"port option", {{"buffer.length", "2"}}, {}, 2},
                        Case{"inport side", {}, {{"dataport.inport.buffer.length", "3"}}, 3},
                        Case{"outport side only", {}, {{"dataport.outport.buffer.length", "3"}}, 8},
                        Case{"unusable value", {{"buffer.length", "-4"}}, {}, 8}}) {
    SCOPED_TRACE(c.name);
    DataPortPair<RTC::TimedString> pair(options(c.portOptions));
    ASSERT_EQ(pair.connectFlush(c.connectorExtra), RTC::RTC_OK);
    for (CORBA::ULong i = 1; i <= 10; ++i) pair.send(samples::timedString(i, "x"));
    EXPECT_EQ(pair.drain().size(), c.kept);
  }
}

// 100,000 samples pushed as fast as possible while the component reads: the
// buffer never holds more than its length and every sample read is whole.
TEST(DataPortBuffer, AFloodStaysBoundedAndNoSampleIsTorn) {
  DataPortPair<VEQ::TimedPose2DSeq> pair;
  ASSERT_EQ(pair.connectFlush(), RTC::RTC_OK);
  constexpr CORBA::ULong kSamples = 100000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    // The contents follow from the number: sample 10 has 10 % 7 = 3 poses and a last argument of
    // 10 % 3 = 1. The reader can rebuild any sample from tm.sec alone and compare it as a whole.
    for (CORBA::ULong i = 0; i < kSamples; ++i) pair.send(samples::poseSeq(i, i % 7, i % 3));
    done = true;
  });
  CORBA::ULong reads = 0;
  CORBA::ULong lastSec = 0;
  bool whole = true;
  bool ordered = true;
  // done is read before isNew(). Once it is true the last sample has been sent, so an empty buffer
  // then means that nothing more will come.
  while (!done || pair.in.isNew()) {
    if (!pair.in.isNew() || !pair.in.read()) continue;
    ++reads;
    const CORBA::ULong sec = pair.received.tm.sec;
    whole = whole && pair.received == samples::poseSeq(sec, sec % 7, sec % 3);
    // Gaps are allowed, because the ring drops old samples when the reader falls behind, but the
    // numbers may not go backwards. The first read has nothing to be compared with.
    ordered = ordered && (reads == 1 || sec >= lastSec);
    lastSec = sec;
  }
  writer.join();
  EXPECT_TRUE(whole);
  EXPECT_TRUE(ordered);
  EXPECT_GT(reads, 0u);
  // Nothing newer follows sample 99,999, so it cannot be overwritten and the reader has to see it.
  EXPECT_EQ(lastSec, kSamples - 1);
  // Nobody reads during these twenty writes, so exactly the eight that fit must be left.
  for (CORBA::ULong i = 0; i < 20; ++i) pair.send(samples::poseSeq(i, 1));
  EXPECT_EQ(pair.drain().size(), 8u);
}

// ---- disconnect ---------------------------------------------------------

TEST(DataPortDisconnect, EitherSideStopsTheFlowOnBothSides) {
  for (bool onIn : {false, true}) {
    SCOPED_TRACE(onIn ? "disconnect on the InPort" : "disconnect on the OutPort");
    DataPortPair<RTC::TimedString> pair;
    ASSERT_EQ(pair.connectFlush(), RTC::RTC_OK);
    // The disconnect is called on one port and must remove the connector from both.
    RTC::PortService_ptr side = onIn ? pair.in.getPortRef() : pair.out.getPortRef();
    EXPECT_EQ(side->disconnect(pair.last.connector_id), RTC::RTC_OK);
    EXPECT_EQ(connectorCount(pair.in.getPortRef()), 0u);
    EXPECT_EQ(connectorCount(pair.out.getPortRef()), 0u);
    EXPECT_FALSE(pair.send(samples::timedString(1, "lost")));
    EXPECT_FALSE(pair.in.isNew());
    // The id is unknown by now, so a second disconnect is an error and not a silent success.
    EXPECT_EQ(side->disconnect(pair.last.connector_id), RTC::BAD_PARAMETER);
  }
}

TEST(DataPortDisconnect, DisconnectAllReleasesEveryConnector) {
  DataPortPair<RTC::TimedString> pair;
  RTC::TimedString otherValue;
  // A second InPort with a variable of its own, so the OutPort feeds two connectors that end at
  // different ports.
  RTC::InPort<RTC::TimedString> other("other", otherValue);
  ASSERT_EQ(pair.connectFlush(), RTC::RTC_OK);
  RTC::ConnectorProfile second = porttest::profile({pair.out.getPortRef(), other.getPortRef()},
                                                   dataProps("flush", "TimedString"));
  ASSERT_EQ(pair.out.getPortRef()->connect(second), RTC::RTC_OK);
  EXPECT_EQ(connectorCount(pair.out.getPortRef()), 2u);
  EXPECT_EQ(pair.out.getPortRef()->disconnect_all(), RTC::RTC_OK);
  EXPECT_EQ(connectorCount(pair.out.getPortRef()), 0u);
  // disconnect_all() is called on the OutPort alone, yet both InPorts have to lose their
  // connectors as well.
  EXPECT_EQ(connectorCount(pair.in.getPortRef()), 0u);
  EXPECT_EQ(connectorCount(other.getPortRef()), 0u);
}

}  // namespace
