/*
 * Runs a program with one output stream on a pipe and gathers what it writes in m_text. Waiting
 * for a text and waiting for the exit both read through readSome, so the child does not stall on a
 * full pipe meanwhile. Once m_reaped is set the pid may belong to another process, so the
 * destructor leaves it alone.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace itinerix::test {

ChildProcess::ChildProcess(const std::vector<std::string>& args, int capturedFd) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  m_pid = fork();
  if (m_pid == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, capturedFd == STDOUT_FILENO ? STDERR_FILENO : STDOUT_FILENO);
    dup2(pipeFds[1], capturedFd);
    close(pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails; _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  // While the parent held this write end open, reading could never reach end of file.
  close(pipeFds[1]);
  m_captured = pipeFds[0];
}

ChildProcess::~ChildProcess() {
  if (m_pid > 0 && !m_reaped) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_captured >= 0) close(m_captured);
}

bool ChildProcess::readUntil(const std::string& text, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (m_text.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    // A stream that ends before the text appears also gives false, without using up the deadline.
    if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
  }
  return true;
}

int ChildProcess::terminate(int signal, std::chrono::milliseconds deadline) {
  kill(m_pid, signal);
  return waitForExit(deadline);
}

int ChildProcess::waitForExit(std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_reaped = true;
      // Output written just before the exit can still be in the pipe, so read until end of file or
      // 100 ms of silence.
      while (readSome(100)) {
      }
      return status;
    }
    if (std::chrono::steady_clock::now() > end) return -1;
    readSome(20);
  }
}

bool ChildProcess::readSome(int timeoutMs) {
  pollfd fd{m_captured, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  char chunk[4096];
  const ssize_t n = read(m_captured, chunk, sizeof chunk);
  if (n <= 0) return false;
  m_text.append(chunk, static_cast<std::size_t>(n));
  return true;
}

}  // namespace itinerix::test
