// The ItinerixComp executable as a process: banner, clean termination, and
// its dynamic symbol table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/StderrCapture.h"

namespace itinerix::test {
namespace {

using itinerix::test::operator<<;

const char* const kBanner =
    "------------------------------------------------------------+\n"
    " Itinerix Component (Ver. 11th February 2012)\n"
    "------------------------------------------------------------+\n\n";

// Generous: the process starts an ORB and stops it again.
constexpr std::chrono::seconds kDeadline(20);

// A versioned name is a library's object that a copy relocation placed in
// the executable (std::cerr); a sanitizer build adds its runtime's hooks.
bool isOwnDefinition(const std::string& name) {
  if (name.find('@') != std::string::npos) return false;
  for (const char* runtime : {"__asan_", "__ubsan_", "__lsan_", "__sanitizer_"}) {
    if (name.rfind(runtime, 0) == 0) return false;
  }
  return true;
}

std::vector<std::string> commandLine(std::vector<std::string> extra) {
  std::vector<std::string> args = {ITINERIX_COMP_PATH, "-o", "corba.endpoints:127.0.0.1", "-o",
                                   "naming.enable:NO", "-o", "exec_cxt.periodic.rate:100"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// The component logs to standard error; its standard output is not read.
ChildLaunch loggingToError(std::vector<std::string> args) {
  ChildLaunch launch;
  launch.args = std::move(args);
  launch.captured = Captured::kError;
  return launch;
}

struct RunCase {
  const char* name;
  std::vector<std::string> extraArgs;
  int signal;
  // A text the running process writes before it is stopped.
  const char* runningText;

  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class ItinerixCompRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ItinerixCompRun, PrintsTheBannerOnceAndExitsZeroOnSignal) {
  ChildProcess child(loggingToError(commandLine(GetParam().extraArgs)));
  ASSERT_TRUE(child.waitForLog(GetParam().runningText, kDeadline)) << child.log();
  const int status = child.terminate(GetParam().signal, kDeadline);
  ASSERT_NE(status, -1) << "no exit after the signal";
  ASSERT_TRUE(WIFEXITED(status)) << child.log();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(child.log().rfind(kBanner, 0), 0U) << child.log();
  EXPECT_EQ(occurrences(child.log(), " Itinerix Component (Ver. 11th February 2012)\n"), 1);
}

// Stopped only once the component runs: a signal during start-up races the
// component's creation in the manager.
const std::vector<std::string> kActiveFromTheStart = {"-o",
                                                      "manager.components.preactivation:Itinerix0"};
// Without a provider every cycle says so.
const char* const kCycleLine = "Service port is not conected with service provider.\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, ItinerixCompRun,
    ::testing::Values(RunCase{"Sigterm", kActiveFromTheStart, SIGTERM, kCycleLine},
                      RunCase{"Sigint", kActiveFromTheStart, SIGINT, kCycleLine}),
    CaseName());

TEST(ItinerixComp, RunsOnTheShippedConfigurationWithoutComplaint) {
  // The naming service is left out: the test has none to offer.
  ChildProcess child(
      loggingToError(commandLine({"-f", ITINERIX_RTC_CONF, "-o", "naming.enable:NO", "-o",
                                  "manager.components.preactivation:Itinerix0"})));
  ASSERT_TRUE(child.waitForLog(kCycleLine, kDeadline)) << child.log();
  const int status = child.terminate(SIGTERM, kDeadline);
  ASSERT_TRUE(WIFEXITED(status)) << child.log();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(child.log().find(" WARN: "), std::string::npos) << child.log();
  EXPECT_EQ(child.log().find(" ERROR: "), std::string::npos) << child.log();
}

TEST(ItinerixComp, AbortsWhenTheComponentCannotBeCreated) {
  // An execution context type the middleware does not know fails the creation.
  ChildProcess child(loggingToError(commandLine({"-o", "exec_cxt.periodic.type:NoSuchContext"})));
  const int status = child.waitForExit(kDeadline);
  ASSERT_NE(status, -1) << "still running";
  ASSERT_TRUE(WIFSIGNALED(status)) << child.log();
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_EQ(child.log().rfind(kBanner, 0), 0U) << child.log();
  const std::string failed = "Component create failed.\n";
  ASSERT_GE(child.log().size(), failed.size());
  EXPECT_EQ(child.log().substr(child.log().size() - failed.size()), failed);
}

TEST(ItinerixComp, ExportsOnlyItinerixInit) {
  const std::string command = std::string("nm -D --defined-only ") + ITINERIX_COMP_PATH;
  FILE* nm = popen(command.c_str(), "r");
  ASSERT_NE(nm, nullptr);
  std::set<std::string> symbols;
  std::string type;
  char line[1024];
  while (std::fgets(line, sizeof line, nm) != nullptr) {
    std::istringstream fields(line);
    std::string address;
    std::string name;
    fields >> address >> type >> name;
    if (!isOwnDefinition(name)) continue;
    symbols.insert(name);
    if (name == "ItinerixInit") {
      EXPECT_EQ(type, "T");
    }
  }
  ASSERT_EQ(pclose(nm), 0);
  EXPECT_EQ(symbols, std::set<std::string>{"ItinerixInit"});
}

}  // namespace
}  // namespace itinerix::test
