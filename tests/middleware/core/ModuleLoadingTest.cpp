// load_module on the manager object of a probe host, called from this
// process as any local user could: only modules of the load path run.
#include <gtest/gtest.h>
#include <rtm/idl/ManagerSkel.h>

#include <string>
#include <vector>

#include "ProbeFixture.h"
#include "common/Orb.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

const std::string kModulePath = PROBE_MODULE_PATH;
const std::string kModuleDir = kModulePath.substr(0, kModulePath.rfind('/'));
const std::string kLoadPath = "manager.modules.load_path: " + kModuleDir;

struct LoadCase {
  const char* name;
  std::vector<std::string> options;
  std::string module;
  const char* initfunc;
  RTC::ReturnCode_t result;
  const char* logged;  // on the host's standard error; "" when nothing is expected
};

class ModuleLoadingTest : public ProbeFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ModuleLoadingTest, OnlyModulesThePolicyAllowsRun) {
  const LoadCase& c = GetParam();
  const int port = testsupport::freePort();
  std::vector<std::string> options = {"-p", std::to_string(port)};
  for (const std::string& option : c.options) options.insert(options.end(), {"-o", option});
  ASSERT_TRUE(start(options));
  CORBA::Object_var object = RTC::detail::orb()->string_to_object(
      ("corbaloc::127.0.0.1:" + std::to_string(port) + "/manager").c_str());
  RTM::Manager_var manager = RTM::Manager::_narrow(object);
  ASSERT_FALSE(CORBA::is_nil(manager));
  EXPECT_EQ(manager->load_module(c.module.c_str(), c.initfunc), c.result);
  const bool loaded = c.result == RTC::RTC_OK;
  EXPECT_EQ(m_host->output().find("event: ProbeModule loaded") != std::string::npos, loaded)
      << m_host->output();
  EXPECT_NE(m_host->error().find(c.logged), std::string::npos) << m_host->error();
  // The component served on throughout.
  EXPECT_EQ(state(), RTC::INACTIVE_STATE);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ModuleLoadingTest,
    ::testing::Values(
        LoadCase{"AbsolutePath", {}, kModulePath, "", RTC::RTC_ERROR, "a path is refused"},
        LoadCase{"RelativePathOutOfTheLoadPath",
                 {kLoadPath},
                 kModuleDir + "/../core/ProbeModule.so",
                 "",
                 RTC::RTC_ERROR,
                 "a path is refused"},
        LoadCase{"DotDotName",
                 {kLoadPath},
                 "../core/ProbeModule",
                 "",
                 RTC::RTC_ERROR,
                 "a path is refused"},
        LoadCase{
            "Url", {}, "http://127.0.0.1:1/ProbeModule.so", "", RTC::RTC_ERROR, "a URL is refused"},
        LoadCase{"UrlWithDownloadAllowed",
                 {"manager.modules.download_allowed: YES"},
                 "http://127.0.0.1:1/ProbeModule.so",
                 "",
                 RTC::RTC_ERROR,
                 "downloading modules is not supported"},
        LoadCase{"BareNameMissingFromTheLoadPath",
                 {},
                 "ProbeModule",
                 "",
                 RTC::RTC_ERROR,
                 "cannot load module \"ProbeModule\""},
        LoadCase{"FunctionOfAnotherLibrary",
                 {kLoadPath},
                 "ProbeModule",
                 "abort",
                 RTC::RTC_ERROR,
                 "has no function abort"},
        LoadCase{"NoFunctionName",
                 {kLoadPath},
                 "ProbeModule",
                 "Probe Module",
                 RTC::RTC_ERROR,
                 "is no function name"},
        LoadCase{"BareNameFromTheLoadPath", {kLoadPath}, "ProbeModule", "", RTC::RTC_OK, ""},
        LoadCase{"AbsolutePathWhenAllowed",
                 {"manager.modules.abs_path_allowed: YES"},
                 kModulePath,
                 "",
                 RTC::RTC_OK,
                 ""}),
    itinerix::test::CaseName());

}  // namespace
