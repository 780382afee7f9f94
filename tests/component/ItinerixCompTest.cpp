// The ItinerixComp executable as a process: banner, clean termination, and
// its dynamic symbol table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "ChildProcess.h"
#include "StderrCapture.h"

namespace itinerix::test {
namespace {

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
  ChildProcess child(commandLine(GetParam().extraArgs), STDERR_FILENO);
  ASSERT_TRUE(child.readUntil(GetParam().runningText, kDeadline)) << child.text();
  const int status = child.terminate(GetParam().signal, kDeadline);
  ASSERT_NE(status, -1) << "no exit after the signal";
  ASSERT_TRUE(WIFEXITED(status)) << child.text();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(child.text().rfind(kBanner, 0), 0U) << child.text();
  EXPECT_EQ(occurrences(child.text(), " Itinerix Component (Ver. 11th February 2012)\n"), 1);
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
    caseName<RunCase>);

TEST(ItinerixComp, RunsOnTheShippedConfigurationWithoutComplaint) {
  // The naming service is left out: the test has none to offer.
  ChildProcess child(commandLine({"-f", ITINERIX_RTC_CONF, "-o", "naming.enable:NO", "-o",
                                  "manager.components.preactivation:Itinerix0"}),
                     STDERR_FILENO);
  ASSERT_TRUE(child.readUntil(kCycleLine, kDeadline)) << child.text();
  const int status = child.terminate(SIGTERM, kDeadline);
  ASSERT_TRUE(WIFEXITED(status)) << child.text();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(child.text().find(" WARN: "), std::string::npos) << child.text();
  EXPECT_EQ(child.text().find(" ERROR: "), std::string::npos) << child.text();
}

TEST(ItinerixComp, AbortsWhenTheComponentCannotBeCreated) {
  // An execution context type the middleware does not know fails the creation.
  ChildProcess child(commandLine({"-o", "exec_cxt.periodic.type:NoSuchContext"}), STDERR_FILENO);
  const int status = child.waitForExit(kDeadline);
  ASSERT_NE(status, -1) << "still running";
  ASSERT_TRUE(WIFSIGNALED(status)) << child.text();
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_EQ(child.text().rfind(kBanner, 0), 0U) << child.text();
  const std::string failed = "Component create failed.\n";
  ASSERT_GE(child.text().size(), failed.size());
  EXPECT_EQ(child.text().substr(child.text().size() - failed.size()), failed);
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
