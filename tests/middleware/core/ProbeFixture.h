// A probe host process and the CORBA references a tool would hold on it.
#ifndef TESTS_MIDDLEWARE_CORE_PROBEFIXTURE_H
#define TESTS_MIDDLEWARE_CORE_PROBEFIXTURE_H

#include <gtest/gtest.h>
#include <rtm/idl/OpenRTMSkel.h>

#include <memory>
#include <string>
#include <vector>

#include "ProcessSupport.h"

class ProbeFixture : public ::testing::Test {
 protected:
  // Fails the test when the host reported a sanitizer finding.
  void TearDown() override;

  // Options every probe host gets unless a test overrides them: no naming,
  // loopback endpoint, an externally triggered context (one tick, one
  // cycle).
  static std::vector<std::string> baseOptions();

  // Starts the host with baseOptions() followed by args and waits for its
  // component; false (with a test failure) when it never appears.
  bool start(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});
  // Starts the host with exactly these arguments.
  void launch(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  // Reads the component reference from the host's output.
  bool connect();

  void tick();
  RTC::LifeCycleState state();
  // Merges name=value into the set and activates it, as rtconf does.
  void setParameter(const std::string& name, const std::string& value,
                    const std::string& set = "default");
  // The value of a parameter in a set, as a tool reads it; "<absent>" when
  // the set has no such parameter.
  std::string parameter(const std::string& name, const std::string& set = "default");
  // Standard-output lines starting with "event: ", in order, without the
  // prefix.
  std::vector<std::string> events();

  testsupport::TempDir m_dir;
  std::unique_ptr<testsupport::ChildProcess> m_host;
  RTC::RTObject_var m_comp;
  RTC::ExecutionContextService_var m_ec;
};

#endif  // TESTS_MIDDLEWARE_CORE_PROBEFIXTURE_H
