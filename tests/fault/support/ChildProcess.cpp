/*
 * Runs a program in a forked child and watches it from outside by polling. The constructor
 * redirects the child's output to two files, which the wait methods reread until a text shows up
 * or time runs out. Exit is observed through waitpid in running() and waitExit(), which share
 * m_reaped and m_status: once the child is reaped, its status is kept and its pid is no longer
 * signalled or waited for.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace itinerix::fault {

namespace {

std::string slurp(const std::string& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using Clock = std::chrono::steady_clock;

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::string& dir,
                           const std::string& tag)
    : m_out(dir + "/" + tag + ".out"), m_err(dir + "/" + tag + ".err") {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  m_pid = fork();
  if (m_pid < 0) throw std::runtime_error("fork failed");
  if (m_pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect sends no death signal; the changed parent pid
    // reveals that case.
    if (getppid() != parent) _exit(127);
    const int out = open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    execv(argv[0], argv.data());
    // Reached when execv fails; _exit skips the exit handlers and stdio buffers copied from the
    // test process.
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  if (running()) {
    kill(m_pid, SIGKILL);
    waitExit(Seconds(10));
  }
}

bool ChildProcess::waitForText(const std::string& file, const std::string& text, Seconds bound) {
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(bound);
  for (;;) {
    // The whole file is read anew each time, so a text written in two pieces is still found, as is
    // one written before the call.
    if (slurp(file).find(text) != std::string::npos) return true;
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string ChildProcess::waitForLine(const std::string& prefix, Seconds bound) {
  std::string found;
  const auto complete = [&] {
    std::istringstream lines(slurp(m_out));
    std::string line;
    // Only whole lines: the last one counts once its line feed is written.
    while (std::getline(lines, line) && !lines.eof()) {
      if (line.rfind(prefix, 0) == 0) {
        found = line.substr(prefix.size());
        return true;
      }
    }
    return false;
  };
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(bound);
  while (!complete() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return found;
}

bool ChildProcess::waitForError(const std::string& text, Seconds bound) {
  return waitForText(m_err, text, bound);
}

bool ChildProcess::waitForOutput(const std::string& text, Seconds bound) {
  return waitForText(m_out, text, bound);
}

std::string ChildProcess::output() const { return slurp(m_out); }
std::string ChildProcess::error() const { return slurp(m_err); }

void ChildProcess::signal(int sig) const {
  // A reaped pid may already belong to another process.
  if (!m_reaped) kill(m_pid, sig);
}

int ChildProcess::waitExit(Seconds bound) {
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(bound);
  while (!m_reaped) {
    if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
      m_reaped = true;
      break;
    }
    if (Clock::now() > end) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, &m_status, 0);
      m_reaped = true;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return m_status;
}

bool ChildProcess::running() {
  if (m_reaped) return false;
  // Reaping here stores the status, so a later waitExit() returns it at once.
  if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_reaped = true;
  return !m_reaped;
}

long ChildProcess::rssKiB() const {
  std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // "VmRSS:" is 6 characters long; atol skips the blanks after it and stops at the unit, so
    // "VmRSS:  5120 kB" gives 5120.
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

}  // namespace itinerix::fault
