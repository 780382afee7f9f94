// The map server component hosted in a test manager, its service reached as
// a consumer would reach it, its log captured.
#include <gtest/gtest.h>
#include <rtm/CORBA_SeqUtil.h>
#include <rtm/NVUtil.h>

#include <chrono>
#include <thread>

#include "AreaMapServer.h"
#include "AreaMapServerInit.h"
#include "MapFile.h"
#include "MapFiles.h"
#include "support/Polling.h"
#include "support/StderrCapture.h"
#include "support/TestManager.h"

namespace itinerix::test {
namespace {

// Stays null until testManager() has run, so that shutdown can tell whether a manager was started
// without starting one itself.
RTC::Manager* g_manager = nullptr;

// The ORB must be down before the process exits: omniORB's static
// destructors wait for a running ORB.
class ManagerShutdown : public testing::Environment {
 public:
  void TearDown() override {
    if (g_manager != nullptr) g_manager->shutdown();
  }
};
// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment and deletes it, so nothing here may.
testing::Environment* const g_shutdown = testing::AddGlobalTestEnvironment(new ManagerShutdown);

// The function-local static starts the manager on first use and keeps that one for the whole
// process. The component factory is registered before the reference is handed out, because
// createComponent finds the component by its registered name.
RTC::Manager& testManager() {
  static RTC::Manager* const manager = [] {
    // Nothing can exist below /dev/null, so no configuration file of the machine is picked up. The
    // endpoint is bound to loopback and no name server is needed. A rate of 100 gives a cycle of
    // 10 ms, which keeps the polling short. The last option keeps the manager running when a test
    // exits its only component, as the next test needs it again.
    std::vector<std::string> args = {"AreaMapServerTest",
                                     "-i",
                                     "-f",
                                     "/dev/null/no-rtc.conf",
                                     "-o",
                                     "corba.endpoints:127.0.0.1",
                                     "-o",
                                     "naming.enable:NO",
                                     "-o",
                                     "exec_cxt.periodic.rate:100",
                                     "-o",
                                     "manager.shutdown_on_nortcs:NO"};
    RTC::Manager* started = &startManager(args);
    registerAreaMapServer(started);
    g_manager = started;
    return started;
  }();
  return *manager;
}

// Each test gets a component of its own in the shared manager. The service reference is fetched
// while the component is still inactive, and tests must call configure() before activate() for the
// map path to be in place.
class AreaMapServerTest : public testing::Test {
 protected:
  void SetUp() override {
    m_server = testManager().createComponent("AreaMapServer");
    ASSERT_NE(m_server, nullptr);
    m_object = RTC::RTObject::_duplicate(m_server->getObjRef());
    RTC::ExecutionContextList_var contexts = m_object->get_owned_contexts();
    // The list owns its references and releases them at the end of SetUp, so the context is
    // duplicated to outlive it.
    m_context = RTC::ExecutionContext::_duplicate(contexts[0].in());
    connectService();
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when m_object may still be nil.
    if (!CORBA::is_nil(m_object)) m_object->exit();
  }

  // As a consumer sees it: the provider's reference from a connection.
  void connectService() {
    RTC::PortServiceList_var ports = m_object->get_ports();
    ASSERT_EQ(ports->length(), 1u);
    RTC::ConnectorProfile profile;
    profile.name = CORBA::string_dup("test");
    profile.connector_id = CORBA::string_dup("");
    profile.ports.length(1);
    profile.ports[0] = RTC::PortService::_duplicate(ports[0].in());
    CORBA_SeqUtil::push_back(profile.properties, NVUtil::newNV("port.port_type", "CorbaPort"));
    // The profile is an in-out argument: the port adds its properties to it during the call, among
    // them the provider's reference, which is read below as a string. Only the provider's port is
    // in the connection; the test plays the consumer by hand.
    ASSERT_EQ(ports[0]->connect(profile), RTC::RTC_OK);
    const std::string ior =
        NVUtil::toString(profile.properties, "port.ZUV::AreaInfoService.AreaInfoService");
    CORBA::Object_var object = testManager().theORB()->string_to_object(ior.c_str());
    m_service = ZUV::AreaInfoService::_narrow(object);
    ASSERT_FALSE(CORBA::is_nil(m_service));
  }

  // Values are first written into the set and then take effect by activating it, so the second
  // call is needed even when the set is already active. Parameters not named here keep their
  // values.
  void configure(const std::string& mapFile, const char* interval = "0.02") {
    SDOPackage::Configuration_var configuration = m_object->get_configuration();
    SDOPackage::ConfigurationSet_var set = configuration->get_configuration_set("default");
    for (CORBA::ULong i = 0; i < set->configuration_data.length(); ++i) {
      const std::string name = set->configuration_data[i].name.in();
      if (name == "map_file") set->configuration_data[i].value <<= mapFile.c_str();
      if (name == "reload_interval") set->configuration_data[i].value <<= interval;
    }
    ASSERT_TRUE(configuration->set_configuration_set_values(set.in()));
    ASSERT_TRUE(configuration->activate_configuration_set("default"));
  }

  RTC::LifeCycleState state() { return m_context->get_component_state(m_object.in()); }
  // The request only asks for the transition, which the execution context carries out in its own
  // cycle. The wait therefore ends on leaving INACTIVE, whichever way that goes, and the second
  // check tells ACTIVE from ERROR. A timeout also returns false.
  bool activate() {
    m_context->activate_component(m_object.in());
    return waitUntil([this] { return state() != RTC::INACTIVE_STATE; }) &&
           state() == RTC::ACTIVE_STATE;
  }
  bool deactivate() {
    m_context->deactivate_component(m_object.in());
    return waitUntil([this] { return state() == RTC::INACTIVE_STATE; });
  }
  // Turning the map into text gives one comparable value for the entire structure, to be held
  // against formatMapText of the file as loaded.
  std::string served() {
    ZUV::TimedAreaInfo_var map = m_service->getAreaInfo();
    return formatMapText(map.in());
  }
  // The line break in the search ties the match to the end of a log line, so a message with more
  // text after it does not count. The start of the line is not checked.
  bool waitForLog(const std::string& line) {
    return waitUntil([&] { return m_log.sinceMark().find(line + "\n") != std::string::npos; });
  }

  StderrCapture m_log;
  MapDirectory m_dir;
  RTC::RTObject_impl* m_server = nullptr;
  RTC::RTObject_var m_object;
  RTC::ExecutionContext_var m_context;
  // Obtained once in SetUp and used across activations: the same reference is dead while the
  // component is inactive and answers again once it is active.
  ZUV::AreaInfoService_var m_service;
};

TEST_F(AreaMapServerTest, ServesTheFileAsWrittenOnlyWhileActive) {
  m_dir.write("odd.json", oddMap());
  const std::string path = m_dir.path("odd.json");
  configure(path);
  EXPECT_TRUE(m_service->_non_existent());
  ASSERT_TRUE(activate());
  EXPECT_EQ(served(), formatMapText(loadMapFile(path)));
  EXPECT_TRUE(waitForLog("AreaMapServer: serving " + path + ": 3 areas, 2 warnings"))
      << m_log.sinceMark();
  // Searched without waiting, so the warning must be in the log by the time the serving line has
  // appeared.
  EXPECT_NE(m_log.sinceMark().find("AreaMapServer: " + path + ": warning: area 0 (id 30): "),
            std::string::npos);
  ASSERT_TRUE(deactivate());
  EXPECT_TRUE(m_service->_non_existent());
  ASSERT_TRUE(activate());
  EXPECT_EQ(served(), formatMapText(loadMapFile(path)));
}

TEST_F(AreaMapServerTest, ReloadsAChangedFile) {
  m_dir.write("map.json", twoRoomMap(5));
  const std::string path = m_dir.path("map.json");
  configure(path);
  ASSERT_TRUE(activate());
  EXPECT_EQ(served(), formatMapText(loadMapFile(path)));
  m_dir.write("map.json", twoRoomMap(6));
  const std::string changed = formatMapText(loadMapFile(path));
  // The reload happens in a later cycle, so the test polls. Population 6 instead of 5 makes the
  // texts differ, and the old map cannot satisfy the wait.
  EXPECT_TRUE(waitUntil([&] { return served() == changed; }));
}

TEST_F(AreaMapServerTest, KeepsTheLastGoodMapWhileTheFileIsBroken) {
  m_dir.write("map.json", twoRoomMap(5));
  const std::string path = m_dir.path("map.json");
  configure(path);
  ASSERT_TRUE(activate());
  const std::string good = served();
  m_dir.write("map.json", brokenMap());
  std::string why;
  // Takes the message from the reader itself, so the expected log line follows its wording. Had
  // the load succeeded, why would stay empty and the assertion below would stop the test.
  try {
    loadMapFile(path);
  } catch (const MapFileError& e) {
    why = e.what();
  }
  ASSERT_FALSE(why.empty());
  EXPECT_TRUE(waitForLog("AreaMapServer: " + why +
                         "; still serving the last good map (2 areas from " + path + ")"));
  EXPECT_EQ(served(), good);
  // Removing the broken file is a failure with a different message and must be logged anew, while
  // the served map remains the one from before both failures.
  m_dir.remove("map.json");
  EXPECT_TRUE(waitForLog(
      "AreaMapServer: " + path +
      ": cannot open: No such file or directory; still serving the last good map (2 areas from " +
      path + ")"));
  EXPECT_EQ(served(), good);
  m_dir.write("map.json", twoRoomMap(7));
  const std::string fixed = formatMapText(loadMapFile(path));
  EXPECT_TRUE(waitUntil([&] { return served() == fixed; }));
}

TEST_F(AreaMapServerTest, FollowsAChangeOfTheMapFileParameter) {
  m_dir.write("a.json", twoRoomMap(1));
  m_dir.write("b.json", oddMap());
  configure(m_dir.path("a.json"));
  ASSERT_TRUE(activate());
  // The component is active here, so the new path must be picked up without another activation.
  configure(m_dir.path("b.json"));
  const std::string other = formatMapText(loadMapFile(m_dir.path("b.json")));
  EXPECT_TRUE(waitUntil([&] { return served() == other; }));
}

TEST_F(AreaMapServerTest, WithoutAMapActivationFailsAndNothingIsServed) {
  const std::string path = m_dir.path("missing.json");
  configure(path);
  EXPECT_FALSE(activate());
  // Rules out a mere timeout: the activation was attempted and ended in the error state.
  EXPECT_EQ(state(), RTC::ERROR_STATE);
  EXPECT_TRUE(waitForLog("AreaMapServer: " + path +
                         ": cannot open: No such file or directory; no map to serve"));
  EXPECT_TRUE(m_service->_non_existent());
}

TEST_F(AreaMapServerTest, ZeroIntervalReadsOnlyOnActivation) {
  m_dir.write("map.json", twoRoomMap(5));
  const std::string path = m_dir.path("map.json");
  configure(path, "0");
  ASSERT_TRUE(activate());
  const std::string first = served();
  m_dir.write("map.json", twoRoomMap(6));
  // There is no event to wait for when nothing should happen. At 100 cycles a second, 200 ms gives
  // the component about 20 chances to reload wrongly.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(served(), first);
  ASSERT_TRUE(deactivate());
  ASSERT_TRUE(activate());
  EXPECT_EQ(served(), formatMapText(loadMapFile(path)));
}

}  // namespace
}  // namespace itinerix::test
