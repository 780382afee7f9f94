// Name registration against an omniNames of the test's own, as rtls finds
// components.
#include <gtest/gtest.h>
#include <rtm/CorbaNaming.h>
#include <rtm/NVUtil.h>
#include <rtm/idl/ManagerSkel.h>
#include <unistd.h>

#include <string>

#include "ProbeFixture.h"
#include "common/Orb.h"
#include "support/LoopbackPort.h"

namespace {

// Gives the first part of every name bound under this machine: with gethostname() returning "pc1"
// the result is "pc1.host_cxt".
std::string hostContext() {
  // Zero-filled, and one byte is held back from gethostname(), so even a name that fills the
  // buffer ends in a null.
  char name[256] = {0};
  ::gethostname(name, sizeof name - 1);
  return std::string(name) + ".host_cxt";
}

// Adds a name server of the test's own to the probe host. The test decides when startNameServer()
// runs: before start(), after it, or not at all. resolve() goes through m_naming and so needs it
// to have run.
class NamingTest : public ProbeFixture {
 protected:
  // Starts omniNames on m_nsPort and returns only after its checkpoint message, so the naming
  // client is not built against a server that is still starting.
  void startNameServer() {
    // omniNames -start sets up a new log and refuses a directory that already holds one, so the
    // server gets a fresh directory.
    m_nsData = std::make_unique<testsupport::TempDir>();
    const std::string port = std::to_string(m_nsPort);
    m_nameServer = std::make_unique<testsupport::ChildProcess>(
        "/usr/bin/omniNames",
        std::vector<std::string>{"-start", port, "-datadir", m_nsData->path(), "-ORBendPoint",
                                 "giop:tcp:127.0.0.1:" + port},
        m_nsData->path());
    ASSERT_TRUE(m_nameServer->waitForError("Checkpointing completed")) << m_nameServer->error();
    m_naming = std::make_unique<RTC::CorbaNaming>(RTC::detail::orb(), nameServer().c_str());
  }
  std::string nameServer() const { return "127.0.0.1:" + std::to_string(m_nsPort); }
  // start() puts these behind baseOptions(), which says "naming.enable: NO"; the tests rely on the
  // later setting winning.
  std::vector<std::string> namingOptions() const {
    return {"-o", "naming.enable: YES", "-o", "corba.nameservers: " + nameServer()};
  }
  // The component bound under name, or nil.
  RTC::RTObject_ptr resolve(const std::string& name) {
    // Only NotFound becomes nil, so a test can check that a name is gone; an unreachable server
    // still shows up as an exception.
    try {
      CORBA::Object_var object = m_naming->resolve(name.c_str());
      // _narrow() returns a reference of its own, which stays valid after object releases its one.
      // The caller must hold it in a _var.
      return RTC::RTObject::_narrow(object);
    } catch (const CosNaming::NamingContext::NotFound&) {
      return RTC::RTObject::_nil();
    }
  }

  // Chosen when the fixture is built, not when the server starts, so a host can be given the
  // address before anything listens there.
  int m_nsPort = itinerix::test::freeLoopbackPort();
  // Declared before m_nameServer and so destroyed after it: the server is dead before its
  // directory is removed.
  std::unique_ptr<testsupport::TempDir> m_nsData;
  std::unique_ptr<testsupport::ChildProcess> m_nameServer;
  std::unique_ptr<RTC::CorbaNaming> m_naming;
};

TEST_F(NamingTest, ComponentIsBoundUnderItsHostUntilItExits) {
  startNameServer();
  ASSERT_TRUE(start(namingOptions()));
  const std::string name = hostContext() + "/Probe0.rtc";
  RTC::RTObject_var bound = resolve(name);
  ASSERT_FALSE(CORBA::is_nil(bound));
  // Compares the reference from the name server with the one the host printed on its standard
  // output.
  EXPECT_TRUE(bound->_is_equivalent(m_comp));
  RTC::ComponentProfile_var profile = bound->get_component_profile();
  EXPECT_STREQ(profile->instance_name, "Probe0");
  // rtls lists the host context and finds one rtc binding in it.
  CosNaming::BindingList_var bindings;
  m_naming->list(hostContext().c_str(), bindings);
  ASSERT_EQ(bindings->length(), 1u);
  EXPECT_STREQ(bindings[0].binding_name[0].id, "Probe0");
  EXPECT_STREQ(bindings[0].binding_name[0].kind, "rtc");

  EXPECT_EQ(m_comp->exit(), RTC::RTC_OK);
  // The lookup below waits for the process to end. The name server is still running, so a name
  // that is gone was unbound by the host itself.
  EXPECT_EQ(m_host->wait(), 0);
  RTC::RTObject_var gone = resolve(name);
  EXPECT_TRUE(CORBA::is_nil(gone));
}

TEST_F(NamingTest, EveryFormatGivesOneName) {
  startNameServer();
  std::vector<std::string> options = namingOptions();
  // For the probe's category "tests" and type "Probe", the second format must give
  // "tests.cat_cxt/Probe/Probe0.rtc". Both names lead to the same component.
  options.insert(options.end(),
                 {"-o", "naming.formats: %h.host_cxt/%n.rtc, %c.cat_cxt/%t/%i%N.rtc"});
  ASSERT_TRUE(start(options));
  RTC::RTObject_var first = resolve(hostContext() + "/Probe0.rtc");
  RTC::RTObject_var second = resolve("tests.cat_cxt/Probe/Probe0.rtc");
  EXPECT_FALSE(CORBA::is_nil(first));
  ASSERT_FALSE(CORBA::is_nil(second));
  EXPECT_TRUE(second->_is_equivalent(m_comp));
  // Ends the host by signal, where the test above uses exit(); both ways have to remove every
  // name.
  m_host->sendSignal(SIGTERM);
  EXPECT_EQ(m_host->wait(), 0);
  RTC::RTObject_var firstGone = resolve(hostContext() + "/Probe0.rtc");
  RTC::RTObject_var secondGone = resolve("tests.cat_cxt/Probe/Probe0.rtc");
  EXPECT_TRUE(CORBA::is_nil(firstGone));
  EXPECT_TRUE(CORBA::is_nil(secondGone));
}

TEST_F(NamingTest, NameServerThatIsDownGivesAWarningOnly) {
  ASSERT_TRUE(start(namingOptions()));
  EXPECT_TRUE(m_host->waitForError("name server " + nameServer() + " unreachable"))
      << m_host->error();
  // One activation and one cycle show that the failed registration does not keep the component
  // from working.
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  tick();
  EXPECT_EQ(state(), RTC::ACTIVE_STATE);
  m_host->sendSignal(SIGTERM);
  EXPECT_EQ(m_host->wait(), 0);
}

TEST_F(NamingTest, LateNameServerReceivesTheNames) {
  std::vector<std::string> options = namingOptions();
  // A short interval, so that the host's next attempt falls well within the loop below.
  options.insert(options.end(), {"-o", "naming.update.interval: 0.2"});
  ASSERT_TRUE(start(options));
  // Waits for a failed attempt before the server starts, so the binding found later can only come
  // from a repeated one.
  EXPECT_TRUE(m_host->waitForError("unreachable"));
  startNameServer();
  RTC::RTObject_var bound;
  // Ends at the first reference found, or after 500 lookups 20 ms apart, about 10 seconds of sleep
  // in all.
  for (int attempt = 0; attempt < 500 && CORBA::is_nil(bound); ++attempt) {
    bound = resolve(hostContext() + "/Probe0.rtc");
    if (CORBA::is_nil(bound)) usleep(20000);
  }
  ASSERT_FALSE(CORBA::is_nil(bound));
  EXPECT_TRUE(bound->_is_equivalent(m_comp));
}

TEST_F(NamingTest, MasterManagerIsBoundAndListsItsComponents) {
  startNameServer();
  // A second port besides the name server's, for the manager's own fixed address.
  const std::string master = "127.0.0.1:" + std::to_string(itinerix::test::freeLoopbackPort());
  std::vector<std::string> options = namingOptions();
  options.insert(options.end(), {"-d", "-o", "corba.master_manager: " + master});
  ASSERT_TRUE(start(options));
  CORBA::Object_var object = m_naming->resolve((hostContext() + "/manager.mgr").c_str());
  RTM::Manager_var manager = RTM::Manager::_narrow(object);
  ASSERT_FALSE(CORBA::is_nil(manager));
  EXPECT_TRUE(manager->is_master());
  RTC::RTCList_var components = manager->get_components();
  ASSERT_EQ(components->length(), 1u);
  EXPECT_TRUE(components[0]->_is_equivalent(m_comp));
  RTC::ComponentProfileList_var profiles = manager->get_component_profiles();
  ASSERT_EQ(profiles->length(), 1u);
  EXPECT_STREQ(profiles[0].instance_name, "Probe0");
  RTM::ModuleProfileList_var factories = manager->get_factory_profiles();
  ASSERT_EQ(factories->length(), 1u);
  EXPECT_EQ(NVUtil::toString(factories[0].properties, "implementation_id"), "Probe");
  // The manager object also answers at the master address.
  CORBA::Object_var direct =
      RTC::detail::orb()->string_to_object(("corbaloc::" + master + "/manager").c_str());
  RTM::Manager_var directManager = RTM::Manager::_narrow(direct);
  ASSERT_FALSE(CORBA::is_nil(directManager));
  EXPECT_TRUE(directManager->is_master());
  // Ends the host through the manager's remote interface; a clean end must also take the manager's
  // name away.
  EXPECT_EQ(manager->shutdown(), RTC::RTC_OK);
  EXPECT_EQ(m_host->wait(), 0);
  CORBA::Object_var gone;
  EXPECT_THROW(gone = m_naming->resolve((hostContext() + "/manager.mgr").c_str()),
               CosNaming::NamingContext::NotFound);
}

TEST_F(NamingTest, WithoutTheManagerObjectNothingAnswersAsManager) {
  startNameServer();
  const std::string master = "127.0.0.1:" + std::to_string(itinerix::test::freeLoopbackPort());
  std::vector<std::string> options = namingOptions();
  // Same options as in the test above but for "-a", so the missing manager is due to that switch
  // alone.
  options.insert(options.end(), {"-d", "-a", "-o", "corba.master_manager: " + master});
  ASSERT_TRUE(start(options));
  CORBA::Object_var object;
  EXPECT_THROW(object = m_naming->resolve((hostContext() + "/manager.mgr").c_str()),
               CosNaming::NamingContext::NotFound);
  CORBA::Object_var direct =
      RTC::detail::orb()->string_to_object(("corbaloc::" + master + "/manager").c_str());
  // A missing object may make _non_existent() return true or raise OBJECT_NOT_EXIST itself. The
  // throw turns the first case into the second, so an object that does exist fails the check.
  EXPECT_THROW(direct->_non_existent() ? throw CORBA::OBJECT_NOT_EXIST() : void(),
               CORBA::OBJECT_NOT_EXIST);
}

}  // namespace
