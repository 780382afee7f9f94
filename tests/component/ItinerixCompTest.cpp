// The ItinerixComp executable as a process: banner, clean termination, and
// its dynamic symbol table.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaseName.h"

namespace {

const char* const kBanner =
    "------------------------------------------------------------+\n"
    " Itinerix Component (Ver. 11th February 2012)\n"
    "------------------------------------------------------------+\n\n";

// A child process whose standard error the test reads.
class Child {
 public:
  explicit Child(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(pipeFds[1], STDERR_FILENO);
      const int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, STDOUT_FILENO);
      close(pipeFds[0]);
      std::vector<char*> argv;
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(pipeFds[1]);
    m_stderr = pipeFds[0];
  }

  ~Child() {
    if (m_pid > 0 && !m_reaped) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_stderr >= 0) close(m_stderr);
  }

  // Reads standard error until it holds text or the deadline passes.
  bool readUntil(const std::string& text, std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (m_text.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
    }
    return true;
  }

  // Sends the signal and waits for the exit; the wait status, or -1 when
  // the process did not end within the deadline.
  int terminate(int signal, std::chrono::seconds deadline) {
    kill(m_pid, signal);
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_reaped = true;
        while (readSome(100)) {
        }
        return status;
      }
      if (std::chrono::steady_clock::now() > end) return -1;
      readSome(20);
    }
  }

  const std::string& text() const { return m_text; }

 private:
  bool readSome(int timeoutMs) {
    pollfd fd{m_stderr, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(m_stderr, chunk, sizeof chunk);
    if (n <= 0) return false;
    m_text.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  pid_t m_pid = -1;
  int m_stderr = -1;
  bool m_reaped = false;
  std::string m_text;
};

int occurrences(const std::string& text, const std::string& piece) {
  int count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

std::vector<std::string> commandLine(std::vector<std::string> extra) {
  std::vector<std::string> args = {ITINERIX_COMP_PATH,      "-o", "corba.endpoints:127.0.0.1",
                                   "-o", "naming.enable:NO", "-o", "exec_cxt.periodic.rate:100"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

struct RunCase {
  const char* name;
  std::vector<std::string> extraArgs;
  int signal;
  // A text the running process writes before it is stopped.
  const char* runningText;
};

class ItinerixCompRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ItinerixCompRun, PrintsTheBannerOnceAndExitsZeroOnSignal) {
  Child child(commandLine(GetParam().extraArgs));
  ASSERT_TRUE(child.readUntil(GetParam().runningText, std::chrono::seconds(20))) << child.text();
  const int status = child.terminate(GetParam().signal, std::chrono::seconds(20));
  ASSERT_NE(status, -1) << "no exit after the signal";
  ASSERT_TRUE(WIFEXITED(status)) << child.text();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(child.text().rfind(kBanner, 0), 0U) << child.text();
  EXPECT_EQ(occurrences(child.text(), " Itinerix Component (Ver. 11th February 2012)\n"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ItinerixCompRun,
    ::testing::Values(
        RunCase{"InactiveSigterm", {}, SIGTERM, kBanner},
        RunCase{"InactiveSigint", {}, SIGINT, kBanner},
        // Active from the start, without a provider: every cycle says so.
        RunCase{"ActiveSigterm",
                {"-o", "manager.components.preactivation:Itinerix0"},
                SIGTERM,
                "Service port is not conected with service provider.\n"}),
    itinerix::test::caseName<RunCase>);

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
    symbols.insert(name);
    if (name == "ItinerixInit") {
      EXPECT_EQ(type, "T");
    }
  }
  ASSERT_EQ(pclose(nm), 0);
  EXPECT_EQ(symbols, std::set<std::string>{"ItinerixInit"});
}

}  // namespace
