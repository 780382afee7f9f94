// A child process of a fault test: standard output and error go to separate
// files (the rig reads a server's reference from one and the component's log
// from the other), its resident size can be read, every wait is bounded, and
// the child dies with the test (SIGKILL when the test process ends, or when
// the owner goes while it still runs).
#ifndef ITINERIX_TESTS_FAULT_SUPPORT_CHILDPROCESS_H
#define ITINERIX_TESTS_FAULT_SUPPORT_CHILDPROCESS_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/LoopbackPort.h"
#include "support/TempDir.h"

namespace itinerix::fault {

using Seconds = std::chrono::duration<double>;

class ChildProcess {
 public:
  // args[0] is the program; output files go to dir as <tag>.out / <tag>.err.
  ChildProcess(const std::vector<std::string>& args, const std::string& dir,
               const std::string& tag);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return m_pid; }
  // The first stdout line starting with prefix, without it; empty when none
  // came within bound.
  std::string waitForLine(const std::string& prefix, Seconds bound);
  bool waitForError(const std::string& text, Seconds bound);
  bool waitForOutput(const std::string& text, Seconds bound);
  std::string output() const;
  std::string error() const;

  void signal(int sig) const;
  // Wait status (as waitpid gives it) once the child ended, or -1 when it
  // still ran after bound (it is then killed).
  int waitExit(Seconds bound);
  bool running();
  // Resident set size from /proc, in KiB; 0 when unknown.
  long rssKiB() const;

 private:
  bool waitForText(const std::string& file, const std::string& text, Seconds bound);

  pid_t m_pid = -1;
  bool m_reaped = false;
  int m_status = 0;
  std::string m_out;
  std::string m_err;
};

// Shared with the other tests.
using test::TempDir;
inline int freePort() { return test::freeLoopbackPort(); }

}  // namespace itinerix::fault

#endif  // ITINERIX_TESTS_FAULT_SUPPORT_CHILDPROCESS_H
