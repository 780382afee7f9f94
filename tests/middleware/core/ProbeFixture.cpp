/*
 * Drives a probe host as a remote tool would. start() launches the process and connect() turns the
 * reference it prints into m_comp and m_ec, which the other helpers call over CORBA, so they need
 * a successful start() first. events() reads the host's output instead, and TearDown() ends the
 * process and searches its error output.
 */
#include "ProbeFixture.h"

#include <signal.h>

#include <sstream>

#include "common/Orb.h"

std::vector<std::string> ProbeFixture::baseOptions() {
  return {"-o", "naming.enable: NO",
          "-o", "corba.endpoints: 127.0.0.1:",
          "-o", "exec_cxt.periodic.type: ExtTrigExecutionContext"};
}

// A host still running ends the way an operator ends it, so that every test
// also passes through the clean shutdown.
void ProbeFixture::TearDown() {
  // A test may end before it has launched a host.
  if (!m_host) return;
  if (m_host->running()) {
    m_host->sendSignal(SIGTERM);
    // A host that SIGTERM kills outright would give 128 + 15 = 143 here, so 0 means it caught the
    // signal and shut down.
    EXPECT_EQ(m_host->wait(), 0) << m_host->error();
  }
  // Read after the process has ended, because sanitizers may report as late as process exit.
  const std::string error = m_host->error();
  EXPECT_EQ(error.find("runtime error:"), std::string::npos) << error;
  EXPECT_EQ(error.find("Sanitizer"), std::string::npos) << error;
}

// Launching again replaces m_host, and the old ChildProcess kills its process if it still runs.
void ProbeFixture::launch(const std::vector<std::string>& args,
                          const std::vector<std::string>& env) {
  m_host = std::make_unique<testsupport::ChildProcess>(testsupport::probeHostPath(), args,
                                                       m_dir.path(), env);
}

bool ProbeFixture::start(const std::vector<std::string>& args,
                         const std::vector<std::string>& env) {
  // The test's arguments come last, so that they can override a base option.
  std::vector<std::string> all = baseOptions();
  all.insert(all.end(), args.begin(), args.end());
  launch(all, env);
  return connect();
}

bool ProbeFixture::connect() {
  // Empty when the host ended, or the time ran out, before a whole line came.
  const std::string ior = m_host->waitForLine("IOR: ");
  if (ior.empty()) {
    ADD_FAILURE() << "the probe host gave no component reference; stderr:\n" << m_host->error();
    return false;
  }
  CORBA::Object_var object = RTC::detail::orb()->string_to_object(ior.c_str());
  m_comp = RTC::RTObject::_narrow(object);
  RTC::ExecutionContextList_var owned = m_comp->get_owned_contexts();
  // Must be checked before owned[0] is read below.
  if (owned->length() == 0) {
    ADD_FAILURE() << "the component owns no execution context";
    return false;
  }
  m_ec = RTC::ExecutionContextService::_narrow(owned[0]);
  return !CORBA::is_nil(m_ec);
}

// Runs one cycle. It works only with the externally triggered context that baseOptions() selects;
// any other type narrows to nil and fails the test.
void ProbeFixture::tick() {
  OpenRTM::ExtTrigExecutionContextService_var trigger =
      OpenRTM::ExtTrigExecutionContextService::_narrow(m_ec);
  ASSERT_FALSE(CORBA::is_nil(trigger));
  trigger->tick();
}

RTC::LifeCycleState ProbeFixture::state() { return m_ec->get_component_state(m_comp); }

void ProbeFixture::setParameter(const std::string& name, const std::string& value,
                                const std::string& set) {
  SDOPackage::Configuration_var config = m_comp->get_configuration();
  SDOPackage::ConfigurationSet update;
  // The duplicate becomes the property of update, which frees it.
  update.id = CORBA::string_dup(set.c_str());
  update.description = CORBA::string_dup("");
  update.configuration_data.length(1);
  update.configuration_data[0].name = CORBA::string_dup(name.c_str());
  update.configuration_data[0].value <<= value.c_str();
  ASSERT_TRUE(config->set_configuration_set_values(update));
  // Activated after the value is stored, so the set takes effect with the new value already in it.
  ASSERT_TRUE(config->activate_configuration_set(set.c_str()));
}

std::string ProbeFixture::parameter(const std::string& name, const std::string& set) {
  SDOPackage::Configuration_var config = m_comp->get_configuration();
  SDOPackage::ConfigurationSet_var values = config->get_configuration_set(set.c_str());
  for (CORBA::ULong i = 0; i < values->configuration_data.length(); ++i) {
    if (name != static_cast<const char*>(values->configuration_data[i].name)) continue;
    const char* text = nullptr;
    // text points into the Any inside values; the returned string copies it before values is
    // released.
    return (values->configuration_data[i].value >>= text) ? text : "<not a string>";
  }
  return "<absent>";
}

std::vector<std::string> ProbeFixture::events() {
  std::vector<std::string> result;
  std::istringstream lines(m_host->output());
  // "event: onActivated 0" gives "onActivated 0". While the host runs, the last entry may be a
  // line not yet complete.
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, 7, "event: ") == 0) result.push_back(line.substr(7));
  }
  return result;
}
