// One InPort with several connectors: every connector feeds the port's one
// receive buffer, whichever writer comes first, in whatever byte order, push
// or pull; the buffer outlives its connectors.
#include <gtest/gtest.h>

// clang-format off
#include "Samples.h"
#include <rtm/InPort.h>
#include <rtm/OutPort.h>
// clang-format on

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "InPortCdrAccess.h"
#include "OrbEnvironment.h"
#include "PortTestSupport.h"

namespace {

using porttest::asCdrData;
using porttest::connectorCount;
using porttest::dataProps;
using porttest::inPortCdrOf;
using porttest::Props;
using RTC::ports::ByteOrder;
using RTC::ports::encodeCdr;

coil::Properties options(const Props& props) {
  coil::Properties p;
  for (const auto& kv : props) p.setProperty(kv.first, kv.second);
  return p;
}

// A writer the test owns as a peer component would.
struct Writer {
  RTC::TimedString value{};
  RTC::OutPort<RTC::TimedString> port;
  RTC::ConnectorProfile connector;

  explicit Writer(const char* name) : port(name, value) {
    coil::Properties none;
    port.setOwner(RTC::RTObject::_nil(), "Source0");
    port.init(none);
    port.getPortRef();
  }
  bool send(CORBA::ULong sec) {
    RTC::TimedString s = samples::timedString(sec, port.getName());
    return port.write(s);
  }
};

// One InPort and the writers connected to it, in connection order.
class SharedBufferTest : public ::testing::Test {
 protected:
  void makeInPort(const Props& portOptions) {
    coil::Properties props = options(portOptions);
    m_in = std::make_unique<RTC::InPort<RTC::TimedString>>("in", m_received);
    m_in->setOwner(RTC::RTObject::_nil(), "Sink0");
    m_in->init(props);
    m_in->getPortRef();
  }
  RTC::InPort<RTC::TimedString>& in() {
    if (!m_in) makeInPort({});
    return *m_in;
  }

  Writer& connectWriter(const Props& extra = {}, const char* subscription = "flush") {
    m_writers.push_back(std::make_unique<Writer>(("w" + std::to_string(m_writers.size())).c_str()));
    Writer& w = *m_writers.back();
    w.connector = porttest::profile({w.port.getPortRef(), in().getPortRef()},
                                    dataProps(subscription, "TimedString", extra));
    EXPECT_EQ(w.port.getPortRef()->connect(w.connector), RTC::RTC_OK);
    return w;
  }
  void disconnect(Writer& w) {
    EXPECT_EQ(in().getPortRef()->disconnect(w.connector.connector_id), RTC::RTC_OK);
  }

  // Every unread sample as "<writer port>@<sec>".
  std::vector<std::string> drain() {
    std::vector<std::string> got;
    while (!in().isEmpty() && in().read()) {
      got.push_back(std::string(m_received.data.in()) + "@" + std::to_string(m_received.tm.sec));
    }
    return got;
  }

  RTC::TimedString m_received{};
  std::unique_ptr<RTC::InPort<RTC::TimedString>> m_in;
  std::vector<std::unique_ptr<Writer>> m_writers;  // destroyed before m_in
};

using Samples = std::vector<std::string>;

TEST_F(SharedBufferTest, WithoutConnectorNothingIsNewEmptyAndNothingReads) {
  EXPECT_FALSE(in().isNew());
  EXPECT_TRUE(in().isEmpty());
  EXPECT_FALSE(in().read());
}

TEST_F(SharedBufferTest, EveryWriterIsReadInArrivalOrderWhicheverConnectedFirst) {
  Writer& first = connectWriter();
  Writer& second = connectWriter({{"dataport.serializer.cdr.endian", "big"}});
  EXPECT_TRUE(second.send(1));
  EXPECT_TRUE(in().isNew());
  EXPECT_TRUE(first.send(2));
  EXPECT_TRUE(second.send(3));
  EXPECT_EQ(drain(), (Samples{"Source0.w1@1", "Source0.w0@2", "Source0.w1@3"}));
  EXPECT_FALSE(in().isNew());
  EXPECT_TRUE(in().read());  // readback of the last, from either writer
  EXPECT_EQ(m_received.tm.sec, 3u);
}

// A first writer that never writes again (its process died, say) leaves the
// port listening to the others.
TEST_F(SharedBufferTest, ASilentFirstConnectorDoesNotDeafenThePort) {
  RTC::ConnectorProfile silent =
      porttest::profile({in().getPortRef()}, dataProps("flush", "TimedString"));
  ASSERT_EQ(in().getPortRef()->connect(silent), RTC::RTC_OK);
  Writer& w = connectWriter();
  EXPECT_TRUE(w.send(7));
  EXPECT_EQ(drain(), (Samples{"Source0.w0@7"}));
}

TEST_F(SharedBufferTest, ADisconnectKeepsWhatTheBufferHolds) {
  Writer& first = connectWriter();
  Writer& second = connectWriter();
  EXPECT_TRUE(first.send(1));
  EXPECT_TRUE(first.send(2));
  disconnect(first);
  EXPECT_FALSE(first.send(3));
  EXPECT_TRUE(second.send(4));
  EXPECT_EQ(drain(), (Samples{"Source0.w0@1", "Source0.w0@2", "Source0.w1@4"}));

  // Without connector nothing reads; the next connection finds the buffer
  // as it was left.
  EXPECT_TRUE(second.send(5));
  disconnect(second);
  EXPECT_FALSE(in().isNew());
  EXPECT_FALSE(in().read());
  Writer& third = connectWriter();
  EXPECT_TRUE(third.send(6));
  EXPECT_EQ(drain(), (Samples{"Source0.w1@5", "Source0.w2@6"}));
}

// The buffer is made once, by the first connection: the port's buffer.*
// options overlaid by that connector's; a later connector's options change
// nothing.
TEST_F(SharedBufferTest, TheBufferIsShapedByThePortOptionsAndTheFirstConnector) {
  struct Case {
    const char* name;
    Props portOptions;
    Props firstExtra;
    std::size_t kept;
  };
  for (const Case& c : {Case{"port option", {{"buffer.length", "2"}}, {}, 2},
                        Case{"first connector",
                             {{"buffer.length", "2"}},
                             {{"dataport.inport.buffer.length", "3"}},
                             3},
                        Case{"defaults", {}, {}, 8}}) {
    SCOPED_TRACE(c.name);
    m_writers.clear();
    makeInPort(c.portOptions);
    connectWriter(c.firstExtra);
    Writer& later = connectWriter({{"dataport.buffer.length", "5"}});
    for (CORBA::ULong i = 1; i <= 10; ++i) EXPECT_TRUE(later.send(i));
    EXPECT_EQ(drain().size(), c.kept);
  }
}

TEST_F(SharedBufferTest, PushAndPullConnectorsFeedTheSameBuffer) {
  Writer& pulledEmpty = connectWriter({{"dataport.dataflow_type", "pull"}});
  Writer& pushed = connectWriter();
  Writer& pulled = connectWriter({{"dataport.dataflow_type", "pull"}});
  EXPECT_FALSE(in().isNew());
  EXPECT_TRUE(pulled.send(1));
  EXPECT_TRUE(pushed.send(2));
  // Pushed samples are read first; the pull connectors are asked, in
  // connection order, only when nothing is unread.
  EXPECT_EQ(drain(), (Samples{"Source0.w1@2", "Source0.w2@1"}));
  EXPECT_TRUE(pulledEmpty.send(3));
  EXPECT_EQ(drain(), (Samples{"Source0.w0@3"}));
}

// A put blocked on the full buffer of a "block" port returns when its own
// connector goes away, long before the write timeout; the buffer and the
// other connector go on.
TEST_F(SharedBufferTest, APutBlockedOnTheFullBufferEndsWhenItsConnectorIsDropped) {
  makeInPort({{"buffer.length", "1"},
              {"buffer.write.full_policy", "block"},
              {"buffer.write.timeout", "1000"}});
  Writer& blocked = connectWriter();
  Writer& other = connectWriter();
  OpenRTM::InPortCdr_var cdr = inPortCdrOf(blocked.connector);
  const OpenRTM::CdrData payload =
      asCdrData(encodeCdr(samples::timedString(1, "Source0.w0"), ByteOrder::Little));
  ASSERT_EQ(cdr->put(payload), OpenRTM::PORT_OK);
  auto put = std::async(std::launch::async, [&]() -> int {
    try {
      return cdr->put(payload);
    } catch (const CORBA::SystemException&) {
      return -1;  // the object was gone before the call arrived
    }
  });
  // Give the put time to reach the buffer; should it come later, it is
  // refused instead, which ends it as well.
  ASSERT_EQ(put.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  disconnect(blocked);
  EXPECT_NE(put.get(), OpenRTM::PORT_OK);
  EXPECT_EQ(connectorCount(in().getPortRef()), 1u);
  EXPECT_EQ(drain(), (Samples{"Source0.w0@1"}));
  EXPECT_TRUE(other.send(2));
  EXPECT_EQ(drain(), (Samples{"Source0.w1@2"}));
}

}  // namespace
