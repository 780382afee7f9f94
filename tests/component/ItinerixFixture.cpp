/*
 * Runs one manager for the whole test process and, for each test, creates a peer and an Itinerix
 * on it, connects their ports and activates both. Tests then send input through the peer and poll
 * for statuses, log text or service queries. The references taken in SetUp() serve all later
 * connection calls, and TearDown() uses them to end both components while the manager stays up for
 * the next test.
 */
#include "ItinerixFixture.h"

#include <vector>

#include "ToolCalls.h"
#include "component/ItinerixInit.h"
#include "support/TestManager.h"

// A test binary may give the ORB options of its own.
#ifndef ITINERIX_TEST_CORBA_ARGS
#define ITINERIX_TEST_CORBA_ARGS ""
#endif

namespace itinerix::test {
namespace {

// Stays null in a run where no test asks for the manager; TearDown() then has nothing to stop.
RTC::Manager* g_manager = nullptr;

// The ORB's threads must be stopped before the process exits: its static
// destructors wait for them otherwise.
class ManagerShutdown : public ::testing::Environment {
 public:
  void TearDown() override {
    if (g_manager == nullptr) return;
    g_manager->terminate();
    g_manager->join();
  }
};

// gtest owns registered environments.
::testing::Environment* const kManagerShutdown =
    ::testing::AddGlobalTestEnvironment(new ManagerShutdown);

}  // namespace

RTC::Manager& testManager() {
  // The lambda runs on the first call only, so these arguments hold for every test in the process.
  static RTC::Manager* const manager = [] {
    // Each "-o" introduces one key:value setting. The two shutdown settings keep the manager alive
    // between tests, when TearDown() has ended both components.
    std::vector<std::string> args = {"ItinerixComponentTest",
                                     "-o",
                                     "corba.endpoints:127.0.0.1",
                                     "-o",
                                     std::string("corba.args:") + ITINERIX_TEST_CORBA_ARGS,
                                     "-o",
                                     "naming.enable:NO",
                                     "-o",
                                     "exec_cxt.periodic.rate:100",
                                     "-o",
                                     "manager.shutdown_on_nortcs:NO",
                                     "-o",
                                     "manager.shutdown_auto:NO"};
    RTC::Manager* started = &startManager(args);
    ItinerixInit(started);
    g_manager = started;
    return started;
  }();
  return *manager;
}

void ItinerixFixture::SetUp() {
  RTC::Manager& manager = testManager();
  // Capture begins before either component exists, so their start-up output is caught, but after
  // testManager(), whose own start-up output is not.
  m_stderr = std::make_unique<StderrCapture>();
  m_peer = createTestPeer(manager);
  m_peerRef = m_peer->getObjRef();
  m_component = manager.createComponent(m_componentArgs.c_str());
  ASSERT_NE(m_component, nullptr);
  m_itinerix = m_component->getObjRef();

  // fromPeer selects the side that owns the output port: "start" runs from m_peerRef to
  // m_itinerix, "path" the other way.
  const struct {
    const char* from;
    const char* to;
    const char* dataType;
    bool fromPeer;
  } links[] = {
      {"start", "start", "TimedPose2D", true},
      {"goal", "goal", "TimedPose2DSeq", true},
      {"path", "path", "TimedPoseVel2DSeq", false},
      {"message", "message", "TimedString", false},
  };
  for (const auto& link : links) {
    const RTC::PortService_var out = findPort(link.fromPeer ? m_peerRef : m_itinerix, link.from);
    const RTC::PortService_var in = findPort(link.fromPeer ? m_itinerix : m_peerRef, link.to);
    ASSERT_FALSE(connectPorts(out.in(), in.in(), link.dataType).empty()) << link.from;
  }
  connectService();
  // The peer goes first, so it is already active when Itinerix begins its cycles.
  ASSERT_TRUE(activate(m_peerRef));
  ASSERT_TRUE(activateItinerix());
  // Log waits count from here and ignore what setup wrote.
  m_stderr->mark();
}

bool ItinerixFixture::activateItinerix() { return activate(m_itinerix); }

void ItinerixFixture::TearDown() {
  // TearDown() also runs after a fatal failure in SetUp(): if createComponent() returned null,
  // m_itinerix is still nil while m_peerRef is set.
  if (!CORBA::is_nil(m_itinerix)) m_itinerix->exit();
  if (!CORBA::is_nil(m_peerRef)) m_peerRef->exit();
  m_stderr.reset();
}

void ItinerixFixture::connectService() {
  const RTC::PortService_var consumer = findPort(m_itinerix, "AreaInfoService");
  const RTC::PortService_var provider = findPort(m_peerRef, "AreaInfoService");
  m_serviceConnector = connectPorts(consumer.in(), provider.in(), "");
  ASSERT_FALSE(m_serviceConnector.empty());
}

void ItinerixFixture::disconnectService() {
  const RTC::PortService_var consumer = findPort(m_itinerix, "AreaInfoService");
  ASSERT_EQ(consumer->disconnect(m_serviceConnector.c_str()), RTC::RTC_OK);
}

void ItinerixFixture::connectServiceTo(const std::string& ior) {
  // Must come before the new connection, which overwrites the connector id that the disconnect
  // needs.
  disconnectService();
  const RTC::PortService_var consumer = findPort(m_itinerix, "AreaInfoService");
  m_serviceConnector =
      connectConsumer(consumer.in(), "ZUV::AreaInfoService", "AreaInfoService", ior);
  ASSERT_FALSE(m_serviceConnector.empty());
}

bool ItinerixFixture::waitForStatuses(std::size_t n) {
  // Each poll first takes in new outputs. The count covers the whole test, so a second status
  // needs n = 2, not 1.
  return waitUntil([&] {
    collect();
    return m_statuses.size() >= n;
  });
}

bool ItinerixFixture::waitForQuietCycle() {
  // A cycle asks once when it starts and once more when it plans, so four
  // more queries include the start of a later cycle than the first one that
  // began after this call.
  const int target = service().existenceQueries() + 4;
  // With 7 queries so far the target is 11; >= is needed because several queries can arrive
  // between two polls.
  return waitUntil([&] { return service().existenceQueries() >= target; });
}

bool ItinerixFixture::waitForLoggedCycles(const std::string& line, int cycles) {
  // Lines already logged are included: 3 since the mark and 2 cycles give a target of 5. A new
  // mark during the wait would restart the count.
  const int target = m_stderr->countSinceMark(line) + cycles;
  return waitUntil([&] { return m_stderr->countSinceMark(line) >= target; });
}

bool ItinerixFixture::waitForLog(const std::vector<std::string>& texts) {
  return waitUntil([&] {
    // One snapshot per poll, searched for each text in turn; an empty list never matches and runs
    // into the timeout.
    const std::string log = m_stderr->sinceMark();
    for (const std::string& text : texts) {
      if (log.find(text) != std::string::npos) return true;
    }
    return false;
  });
}

void ItinerixFixture::collect() { m_peer->ports().takeOutputs(m_paths, m_statuses); }

}  // namespace itinerix::test
