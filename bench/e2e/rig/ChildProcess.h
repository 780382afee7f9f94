// A process started by the end-to-end rig: standard output and error go to
// one log file, every wait is bounded, and the process never outlives its
// owner (SIGTERM, then SIGKILL, on destruction; SIGKILL when the owning
// process dies first).
#ifndef ITINERIX_BENCH_E2E_RIG_CHILDPROCESS_H
#define ITINERIX_BENCH_E2E_RIG_CHILDPROCESS_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace itinerix {
namespace e2e {

using Seconds = std::chrono::duration<double>;

class ChildProcess {
 public:
  // args[0] is the executable's path. std::runtime_error when it cannot be
  // started.
  ChildProcess(const std::vector<std::string>& args, std::string logFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Polls the log until it holds text; false when bound passed first or the
  // process ended without writing it.
  bool waitForLog(const std::string& text, Seconds bound);
  std::string log() const;
  bool running();
  // SIGTERM, then SIGKILL after bound; the wait status.
  int stop(Seconds bound);

 private:
  bool reap(bool block);

  pid_t m_pid = -1;
  bool m_reaped = false;
  int m_status = 0;
  std::string m_logFile;
};

// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
int freeLoopbackPort();

// A fresh directory under $TMPDIR (or /tmp), removed with its files at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace e2e
}  // namespace itinerix

#endif  // ITINERIX_BENCH_E2E_RIG_CHILDPROCESS_H
