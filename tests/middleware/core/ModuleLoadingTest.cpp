// load_module on the manager object of a probe host, called from this
// process as any local user could: only modules of the load path run.
#include <gtest/gtest.h>
#include <rtm/idl/ManagerSkel.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProbeFixture.h"
#include "common/Orb.h"
#include "support/CaseName.h"
#include "support/LoopbackPort.h"

namespace {

using itinerix::test::operator<<;

// These constants build on each other and rely on being initialised in the order they are
// declared. A path "/b/core/ProbeModule.so" gives the directory "/b/core", which becomes the load
// path option.
const std::string kModulePath = PROBE_MODULE_PATH;
const std::string kModuleDir = kModulePath.substr(0, kModulePath.rfind('/'));
const std::string kLoadPath = "manager.modules.load_path: " + kModuleDir;

struct LoadCase {
  const char* name;
  // Written without "-o"; the test puts one in front of each entry.
  std::vector<std::string> options;
  std::string module;
  const char* initfunc;
  // What the manager logs on the host's standard error when it refuses;
  // nullptr for a module that loads, which logs nothing there.
  const char* refusal;
};

class ModuleLoadingTest : public ProbeFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ModuleLoadingTest, OnlyModulesThePolicyAllowsRun) {
  const LoadCase& c = GetParam();
  // The port is chosen before the start because the test builds the manager's corbaloc reference
  // from it.
  const int port = itinerix::test::freeLoopbackPort();
  std::vector<std::string> options = {"-p", std::to_string(port)};
  // One option "k: v" turns the list into -p, the port, -o, "k: v".
  for (const std::string& option : c.options) options.insert(options.end(), {"-o", option});
  ASSERT_TRUE(start(options));
  CORBA::Object_var object = RTC::detail::orb()->string_to_object(
      ("corbaloc::127.0.0.1:" + std::to_string(port) + "/manager").c_str());
  RTM::Manager_var manager = RTM::Manager::_narrow(object);
  ASSERT_FALSE(CORBA::is_nil(manager));
  const bool loads = c.refusal == nullptr;
  EXPECT_EQ(manager->load_module(c.module.c_str(), c.initfunc),
            loads ? RTC::RTC_OK : RTC::RTC_ERROR);
  // The return code alone would not show whether code of the module ran, so its own event is
  // counted too: exactly one after a load, none after a refusal. The events are copied once
  // because begin() and end() must belong to the same vector.
  const std::vector<std::string> seen = events();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "ProbeModule loaded"), loads ? 1 : 0)
      << m_host->output();
  if (loads) {
    EXPECT_EQ(m_host->error(), "");
  } else {
    EXPECT_NE(m_host->error().find(c.refusal), std::string::npos) << m_host->error();
  }
  // The component served on throughout.
  EXPECT_EQ(state(), RTC::INACTIVE_STATE);
}

// Two cases point back to the real module through "..", so the file exists and only the rule about
// paths can refuse it. "abort" exists in the C library but not in the module: a lookup that
// reached beyond the module would find it and end the host. The last two cases are the
// counterparts that load, one by bare name and one by absolute path with its option set.
INSTANTIATE_TEST_SUITE_P(
    Names, ModuleLoadingTest,
    ::testing::Values(
        LoadCase{"AbsolutePath", {}, kModulePath, "", "a path is refused"},
        LoadCase{"RelativePathOutOfTheLoadPath",
                 {kLoadPath},
                 kModuleDir + "/../core/ProbeModule.so",
                 "",
                 "a path is refused"},
        LoadCase{"DotDotName", {kLoadPath}, "../core/ProbeModule", "", "a path is refused"},
        LoadCase{"Url", {}, "http://127.0.0.1:1/ProbeModule.so", "", "a URL is refused"},
        LoadCase{"UrlWithDownloadAllowed",
                 {"manager.modules.download_allowed: YES"},
                 "http://127.0.0.1:1/ProbeModule.so",
                 "",
                 "downloading modules is not supported"},
        LoadCase{"BareNameMissingFromTheLoadPath",
                 {},
                 "ProbeModule",
                 "",
                 "cannot load module \"ProbeModule\""},
        LoadCase{"FunctionOfAnotherLibrary",
                 {kLoadPath},
                 "ProbeModule",
                 "abort",
                 "has no function abort"},
        LoadCase{
            "NoFunctionName", {kLoadPath}, "ProbeModule", "Probe Module", "is no function name"},
        LoadCase{"BareNameFromTheLoadPath", {kLoadPath}, "ProbeModule", "", nullptr},
        LoadCase{"AbsolutePathWhenAllowed",
                 {"manager.modules.abs_path_allowed: YES"},
                 kModulePath,
                 "",
                 nullptr}),
    itinerix::test::CaseName());

}  // namespace
