// A port of this process destroyed while the PortPeer process is inside
// notify_connect / notify_disconnect on it: the destruction waits for those
// calls, later calls find no object, and omniORB never sees a servant
// deleted while still active.
#include <gtest/gtest.h>

// clang-format off
#include "ZUV.hh"
#include <rtm/CorbaPort.h>
#include <rtm/InPort.h>
#include <rtm/OutPort.h>
// clang-format on

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "OrbEnvironment.h"
#include "PeerProcess.h"
#include "PortTestSupport.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

using porttest::dataProps;
using porttest::PeerProcess;
using porttest::Props;

// omniORB's own log lines while it lives.
class OmniLogCapture {
 public:
  OmniLogCapture() {
    instance() = this;
    omniORB::setLogFunction(&OmniLogCapture::append);
  }
  ~OmniLogCapture() {
    omniORB::setLogFunction(nullptr);
    instance() = nullptr;
  }
  std::string text() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
  }

 private:
  static OmniLogCapture*& instance() {
    static OmniLogCapture* current = nullptr;
    return current;
  }
  static void append(const char* line) {
    OmniLogCapture* self = instance();
    if (self == nullptr) return;
    std::lock_guard<std::mutex> lock(self->m_mutex);
    self->m_text += line;
  }
  std::mutex m_mutex;
  std::string m_text;
};

// The port of this process that goes away, and what it is connected to.
struct OwnedPort {
  RTC::TimedString value{};
  RTC::CorbaConsumer<ZUV::AreaInfoService> consumer;
  std::unique_ptr<RTC::PortBase> port;
};

struct RaceCase {
  const char* name;
  const char* peerPort;
  Props props;
  std::function<void(OwnedPort&)> make;
};

template <class Port>
void makeDataPort(OwnedPort& owned) {
  auto port = std::make_unique<Port>("mine", owned.value);
  coil::Properties none;
  port->setOwner(RTC::RTObject::_nil(), "Owner0");
  port->init(none);
  owned.port = std::move(port);
}

void makeServicePort(OwnedPort& owned) {
  auto port = std::make_unique<RTC::CorbaPort>("mine");
  coil::Properties none;
  port->setOwner(RTC::RTObject::_nil(), "Owner0");
  port->registerConsumer("AreaInfoService", "ZUV::AreaInfoService", owned.consumer);
  port->init(none);
  owned.port = std::move(port);
}

class PortShutdownRaceTest : public ::testing::TestWithParam<RaceCase> {};

// Two threads have the peer connect to and disconnect from our port (one
// through disconnect, one through notify_disconnect) in a loop; our port is
// destroyed in the middle of it, several times over.
TEST_P(PortShutdownRaceTest, DestroyingThePortWhileThePeerCallsItIsClean) {
  const RaceCase& c = GetParam();
  PeerProcess peer(PORT_PEER_EXECUTABLE, testorb::orb());
  RTC::PortService_var theirs = peer.port(c.peerPort);
  OmniLogCapture omniLog;
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    OwnedPort owned;
    c.make(owned);
    RTC::PortService_var mine = RTC::PortService::_duplicate(owned.port->getPortRef());
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::atomic<int> connected{0};
    std::vector<std::thread> callers;
    for (bool viaNotify : {false, true}) {
      callers.emplace_back([&, viaNotify] {
        while (!stop) {
          try {
            RTC::ConnectorProfile p = porttest::profile({theirs.in(), mine.in()}, c.props);
            if (theirs->connect(p) == RTC::RTC_OK) {
              ++connected;
              if (viaNotify) {
                theirs->notify_disconnect(p.connector_id);
              } else {
                theirs->disconnect(p.connector_id);
              }
            }
          } catch (const CORBA::SystemException&) {
            // the peer gave up on a call; the next round tries again
          }
          ++calls;
        }
      });
    }
    ASSERT_TRUE(porttest::eventually([&] { return connected >= 10; }));
    owned.port.reset();
    const int atDestruction = calls;
    EXPECT_TRUE(porttest::eventually([&] { return calls >= atDestruction + 10; }));
    stop = true;
    for (std::thread& t : callers) t.join();
  }
  // What the peer still holds towards the destroyed ports goes with one
  // disconnect_all; the peer itself is unharmed.
  theirs->disconnect_all();
  EXPECT_EQ(porttest::connectorCount(theirs.in()), 0u);
  const std::string log = omniLog.text();
  EXPECT_EQ(log.find("still activated"), std::string::npos) << log;
  EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    OwnedPort, PortShutdownRaceTest,
    ::testing::Values(
        RaceCase{"InPort", "textOut", dataProps("flush", "TimedString"),
                 makeDataPort<RTC::InPort<RTC::TimedString>>},
        RaceCase{"OutPort", "textIn", dataProps("flush", "TimedString"),
                 makeDataPort<RTC::OutPort<RTC::TimedString>>},
        RaceCase{"CorbaPort", "service", {{"port.port_type", "CorbaPort"}}, makeServicePort}),
    itinerix::test::CaseName());

}  // namespace
