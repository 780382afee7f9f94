// A child process of a test whose standard output or standard error the
// test reads; the other stream goes to /dev/null. Killed on destruction if
// it is still running.
#ifndef ITINERIX_TESTS_COMPONENT_CHILDPROCESS_H
#define ITINERIX_TESTS_COMPONENT_CHILDPROCESS_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace itinerix::test {

class ChildProcess {
 public:
  // args[0] is the executable's path; capturedFd is 1 or 2.
  ChildProcess(const std::vector<std::string>& args, int capturedFd);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads the captured stream until it holds text or the deadline passes.
  bool readUntil(const std::string& text, std::chrono::milliseconds deadline);
  // Sends the signal and waits for the exit: the wait status, or -1 when the
  // process did not end within the deadline.
  int terminate(int signal, std::chrono::milliseconds deadline);
  // Waits for the exit, reading the captured stream: the wait status, or -1.
  int waitForExit(std::chrono::milliseconds deadline);

  const std::string& text() const { return m_text; }

 private:
  bool readSome(int timeoutMs);

  pid_t m_pid = -1;
  int m_captured = -1;
  bool m_reaped = false;
  std::string m_text;
};

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_COMPONENT_CHILDPROCESS_H
