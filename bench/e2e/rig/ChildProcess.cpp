/*
 * Runs a program as a child whose output goes to a log file, and follows it through that file and
 * waitpid. The constructor forks and execs; waitForLog then polls the file, while running and stop
 * learn of the child's end through reap, which keeps the wait status in m_status. Destruction goes
 * through stop, so it can block for the length of the bound given there. A port finder and a
 * self-deleting directory complete the helpers.
 */
#include "ChildProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace itinerix {
namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Seconds counts in double, so the bound is cast to the clock's own ticks before it is added.
Clock::time_point deadlineAfter(Seconds bound) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(bound);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, std::string logFile)
    : m_logFile(std::move(logFile)) {
  // Everything the child needs is prepared before the fork: after it, only
  // async-signal-safe calls until exec.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // O_CLOEXEC closes this descriptor at exec; the copies dup2 makes on stdout and stderr do not
  // inherit the flag and stay open in the new program.
  const int log = ::open(m_logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) throw std::runtime_error("cannot create " + m_logFile + ": " + std::strerror(errno));
  const pid_t parent = ::getpid();
  m_pid = ::fork();
  if (m_pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died between fork and prctl, the death signal would never come. A changed
    // parent pid reveals that case, and the child leaves at once.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // Saved now because close may overwrite errno before the message is built.
  const int forkErrno = errno;
  ::close(log);
  if (m_pid < 0)
    throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(forkErrno));
}

ChildProcess::~ChildProcess() { stop(Seconds(10)); }

// Collects the child's status once and remembers it, since the pid is no longer the child's after
// a successful waitpid. Without block, waitpid returns 0 while the child runs, so m_reaped stays
// false.
bool ChildProcess::reap(bool block) {
  if (m_reaped) return true;
  const pid_t done = ::waitpid(m_pid, &m_status, block ? 0 : WNOHANG);
  m_reaped = done == m_pid;
  return m_reaped;
}

bool ChildProcess::running() { return !reap(false); }

std::string ChildProcess::log() const {
  std::ifstream in(m_logFile);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ChildProcess::waitForLog(const std::string& text, Seconds bound) {
  const auto end = deadlineAfter(bound);
  for (;;) {
    // Read the log before asking whether the process ended, so that a line
    // written just before the exit still counts.
    const bool ended = !running();
    if (log().find(text) != std::string::npos) return true;
    if (ended || Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int ChildProcess::stop(Seconds bound) {
  // A pid of -1 would make kill address every process it may signal, and a reaped pid may already
  // belong to another process. Repeated calls therefore just return the stored status.
  if (m_pid <= 0 || m_reaped) return m_status;
  ::kill(m_pid, SIGTERM);
  const auto end = deadlineAfter(bound);
  while (running() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!m_reaped) {
    ::kill(m_pid, SIGKILL);
    // SIGKILL cannot be caught, so this waits without a bound; it also keeps the child from
    // staying behind as a zombie.
    reap(true);
  }
  return m_status;
}

int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname then reads the choice back into address. The socket
  // is closed before returning, so the number is not reserved for the caller.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  ::close(fd);
  if (!bound) throw std::runtime_error(std::string("no free port: ") + std::strerror(errno));
  return ntohs(address.sin_port);
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/itinerix-e2e.XXXXXX";
  // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
  if (::mkdtemp(&pattern[0]) == nullptr) {
    throw std::runtime_error("cannot create " + pattern + ": " + std::strerror(errno));
  }
  m_path = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

}  // namespace e2e
}  // namespace itinerix
