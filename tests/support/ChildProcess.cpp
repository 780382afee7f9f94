/*
 * Forks and executes a program with its chosen streams directed to a log, then follows it by
 * polling. The constructor opens the log twice, once for the child to write and once for log() to
 * read. The waits ask running(), which collects the exit status through reap() without blocking
 * and remembers it, and the destructor stops a child that still runs.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace itinerix::test {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point deadlineAfter(Seconds bound) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(bound);
}

std::runtime_error systemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// This process's environment with the launch's entries laid over it.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    // The name keeps its '=', so that an extra "PATH=x" replaces PATH but not PATHEXT: "PATH=x"
    // does not begin with "PATHEXT=".
    const std::string name = text.substr(0, text.find('=') + 1);
    bool replaced = false;
    for (const std::string& e : extra) replaced = replaced || e.rfind(name, 0) == 0;
    if (!replaced) merged.push_back(text);
  }
  merged.insert(merged.end(), extra.begin(), extra.end());
  return merged;
}

// The pointers lead into texts, which must stay alive and unchanged until the exec; the null at
// the end closes the array as execve requires.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(&text[0]);
  pointers.push_back(nullptr);
  return pointers;
}

// The writing end of the log and a reader of its own offset.
struct LogFile {
  int writer = -1;
  int reader = -1;
};

LogFile openLog(const std::string& path) {
  LogFile file;
  if (path.empty()) {
    file.writer = ::open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file.writer < 0) throw systemError("cannot create an anonymous log");
    // Opening through /proc gives a second file description with its own offset. A dup would share
    // the writer's offset, and log() would start reading where the child stopped writing.
    const std::string self = "/proc/self/fd/" + std::to_string(file.writer);
    file.reader = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
  } else {
    file.writer = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file.writer < 0) throw systemError("cannot create " + path);
    file.reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (file.reader < 0) {
    ::close(file.writer);
    throw systemError("cannot read the log " + path);
  }
  return file;
}

}  // namespace

ChildProcess::ChildProcess(const ChildLaunch& launch) {
  // Everything the child needs is prepared before the fork: after it, only
  // async-signal-safe calls until exec.
  std::vector<std::string> args = launch.args;
  std::vector<std::string> environment = mergedEnvironment(launch.environment);
  const std::vector<char*> argv = pointersTo(args);
  const std::vector<char*> envp = pointersTo(environment);
  const LogFile log = openLog(launch.logFile);
  m_logReader = log.reader;
  // Read and written: it is also the child's standard input, so that no child
  // reads the test's terminal or pipe.
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const int outTarget = launch.captured == Captured::kError ? devNull : log.writer;
  const int errTarget = launch.captured == Captured::kOutput ? devNull : log.writer;
  const pid_t parent = ::getpid();
  m_pid = ::fork();
  if (m_pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect sends no death signal any more. The child then
    // has another parent, which this comparison notices.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(outTarget, STDOUT_FILENO);
    ::dup2(errTarget, STDERR_FILENO);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // The close calls below may overwrite errno, and the message needs the fork's own error.
  const int forkErrno = errno;
  ::close(log.writer);
  if (devNull >= 0) ::close(devNull);
  if (m_pid < 0) {
    ::close(m_logReader);
    errno = forkErrno;
    throw systemError("cannot start " + args[0]);
  }
}

ChildProcess::~ChildProcess() {
  stop(Seconds(10));
  ::close(m_logReader);
}

bool ChildProcess::reap() {
  // With WNOHANG, waitpid returns 0 while the child runs, so m_reaped stays false. After the
  // status is collected it is not asked again, and m_status keeps its value.
  if (!m_reaped) m_reaped = ::waitpid(m_pid, &m_status, WNOHANG) == m_pid;
  return m_reaped;
}

bool ChildProcess::running() { return !reap(); }

const std::string& ChildProcess::log() {
  char chunk[4096];
  ssize_t n = 0;
  // The reader's offset stays where the last call stopped, so each call appends only the new
  // bytes; read returns 0 at the current end of the file.
  while ((n = ::read(m_logReader, chunk, sizeof chunk)) > 0)
    m_log.append(chunk, static_cast<std::size_t>(n));
  return m_log;
}

bool ChildProcess::waitForLog(const std::string& text, Seconds bound) {
  const auto end = deadlineAfter(bound);
  for (;;) {
    // Read the log after asking whether the process ended, so that a line
    // written just before the exit still counts.
    const bool ended = !running();
    if (log().find(text) != std::string::npos) return true;
    // Tested after the search, so that even a zero bound looks at the log once.
    if (ended || Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int ChildProcess::terminate(int signal, Seconds bound) {
  // Once the child is reaped, the system may give its pid to another process, which must not get
  // the signal.
  if (!m_reaped) ::kill(m_pid, signal);
  return waitForExit(bound);
}

int ChildProcess::waitForExit(Seconds bound) {
  const auto end = deadlineAfter(bound);
  while (running()) {
    if (Clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return m_status;
}

int ChildProcess::stop(Seconds bound) {
  if (terminate(SIGTERM, bound) == -1) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &m_status, 0);
    // The waitpid above has already collected the child. Without this, a later reap() would keep
    // asking for a pid that is gone and report the process as running.
    m_reaped = true;
  }
  return m_status;
}

}  // namespace itinerix::test
