// A child process of a test or benchmark. Its standard output and/or error
// go to a log file or to a buffer the owner reads; every wait is bounded;
// the child never outlives its owner (SIGTERM, then SIGKILL, on destruction;
// SIGKILL when the owning process dies first).
#ifndef ITINERIX_TESTS_SUPPORT_CHILDPROCESS_H
#define ITINERIX_TESTS_SUPPORT_CHILDPROCESS_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace itinerix::test {

using Seconds = std::chrono::duration<double>;

// Which of the child's streams the log receives; a stream left out goes to
// /dev/null.
enum class Captured { kOutput, kError, kBoth };

struct ChildLaunch {
  // args[0] is the executable's path.
  std::vector<std::string> args;
  // "NAME=value" entries added to (or replacing in) this process's environment.
  std::vector<std::string> environment;
  Captured captured = Captured::kBoth;
  // Empty: the log lives in an anonymous file that only log() reads.
  std::string logFile;
};

class ChildProcess {
 public:
  // std::runtime_error when the log cannot be created or the fork fails; an
  // executable that cannot be run ends the child with status 127.
  explicit ChildProcess(const ChildLaunch& launch);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Polls the log until it holds text; false when bound passed first or the
  // process ended without writing it.
  bool waitForLog(const std::string& text, Seconds bound);
  // Everything logged so far.
  const std::string& log();
  bool running();
  // Sends the signal and waits for the exit: the wait status, or -1 when the
  // process still runs after bound.
  int terminate(int signal, Seconds bound);
  // The wait status once the process ended, or -1 when it still runs after
  // bound.
  int waitForExit(Seconds bound);
  // SIGTERM, then SIGKILL after bound; the wait status.
  int stop(Seconds bound);
  pid_t pid() const { return m_pid; }

 private:
  bool reap();

  pid_t m_pid = -1;
  bool m_reaped = false;
  int m_status = 0;
  int m_logReader = -1;
  std::string m_log;
};

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_CHILDPROCESS_H
