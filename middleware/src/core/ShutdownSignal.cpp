/*
 * Turns signals and requests from other threads into bytes on a non-blocking pipe, which wait()
 * polls, drains and reports as a Wake. A signal handler receives no object, so the write end is
 * also published in a process-wide atomic; only the instance that installed handlers last is woken
 * by signals.
 */
#include "ShutdownSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace RTC {
namespace core {
namespace {

const char kTerminate = 'T';
const char kWork = 'W';

std::atomic<int> g_signalFd{-1};

void onSignal(int) {
  const int fd = g_signalFd.load();
  if (fd < 0) return;
  // The handler may interrupt code that is about to read errno, and write() can change it.
  const int saved = errno;
  const ssize_t written = ::write(fd, &kTerminate, 1);
  (void)written;
  errno = saved;
}

void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Interrupted calls resume where the system allows it. poll() is not among them: wait() then
  // returns Nothing, and its next call finds the byte.
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

ShutdownSignal::ShutdownSignal() : m_read(-1), m_write(-1), m_terminating(false) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    m_read = fds[0];
    m_write = fds[1];
  }
}

ShutdownSignal::~ShutdownSignal() {
  // Cleared before the descriptors are closed, so that a signal arriving later finds -1 and does
  // not write to a closed or reused descriptor.
  g_signalFd.store(-1);
  if (m_read >= 0) ::close(m_read);
  if (m_write >= 0) ::close(m_write);
}

void ShutdownSignal::installHandlers() {
  g_signalFd.store(m_write);
  setHandler(SIGINT, onSignal);
  setHandler(SIGTERM, onSignal);
}

void ShutdownSignal::restoreHandlers() {
  setHandler(SIGINT, SIG_DFL);
  setHandler(SIGTERM, SIG_DFL);
}

void ShutdownSignal::requestTermination() {
  const ssize_t written = ::write(m_write, &kTerminate, 1);
  (void)written;
}

void ShutdownSignal::requestWork() {
  const ssize_t written = ::write(m_write, &kWork, 1);
  (void)written;
}

Wake ShutdownSignal::wait(std::chrono::milliseconds timeout) {
  if (m_terminating) return Wake::Terminate;
  struct pollfd entry = {m_read, POLLIN, 0};
  if (::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0) return Wake::Nothing;
  char bytes[64];
  Wake result = Wake::Nothing;
  ssize_t count;
  // Emptying the pipe merges requests: "WW" gives one Work, and "WTW" gives Terminate. The loop
  // ends because reading an empty non-blocking pipe fails instead of waiting.
  while ((count = ::read(m_read, bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      if (bytes[i] == kTerminate) m_terminating = true;
    }
    result = Wake::Work;
  }
  return m_terminating ? Wake::Terminate : result;
}

}  // namespace core
}  // namespace RTC
