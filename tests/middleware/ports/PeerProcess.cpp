/*
 * Forks and executes a helper with pipes on its standard input and output, collects its name and
 * IOR lines until READY, and later turns the stored IORs into object references on request. The
 * write end of the input pipe stays open after start-up, because closing it is how the destructor
 * asks the child to end. m_pid carries the state: above zero there is a child still to be reaped,
 * otherwise kill, suspend and resume do nothing.
 */
#include "PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace porttest {
namespace {

constexpr int kStartTimeoutMs = 20000;

// Reads one line from fd within the time left; false on timeout or EOF.
bool readLine(int fd, std::string& line, std::chrono::steady_clock::time_point deadline) {
  line.clear();
  for (;;) {
    // The time left is worked out again before each byte, so a helper that trickles its output
    // cannot stretch the wait past the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char c = 0;
    if (read(fd, &c, 1) != 1) return false;
    if (c == '\n') return true;
    line.push_back(c);
  }
}

}  // namespace

PeerProcess::PeerProcess(const std::string& executable, CORBA::ORB_ptr orb,
                         const std::vector<std::string>& args)
    : m_orb(CORBA::ORB::_duplicate(orb)) {
  // Built before the fork, so that the child allocates nothing between fork and exec, where a heap
  // lock held by another thread would hang it.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(executable.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int in[2];
  int out[2];
  // Close-on-exec, so that a helper started later does not hold this one's
  // standard input open (dup2 clears the flag on the child's copies).
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  m_pid = fork();
  if (m_pid < 0) throw std::runtime_error("fork failed");
  if (m_pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execv(executable.c_str(), argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied from
    // the parent, which then sees end of file and throws.
    _exit(127);
  }
  // Were the parent to keep out[1] open, a helper that dies early would give no end of file and
  // readLine would sit out the full timeout.
  close(in[0]);
  close(out[1]);
  m_stdin = in[1];
  const int fromChild = out[0];
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  std::string line;
  bool ready = false;
  while (!ready && readLine(fromChild, line, deadline)) {
    if (line == "READY") {
      ready = true;
      break;
    }
    std::istringstream fields(line);
    std::string name;
    std::string ior;
    fields >> name >> ior;
    m_iors[name] = ior;
  }
  close(fromChild);
  if (!ready) {
    // A constructor that throws gets no destructor call, so the child has to be reaped here.
    kill();
    throw std::runtime_error(executable + " did not start");
  }
}

PeerProcess::~PeerProcess() {
  if (m_stdin >= 0) close(m_stdin);
  m_stdin = -1;
  if (m_pid <= 0) return;
  // A child stopped by suspend() could not notice that its input has closed, so it is continued
  // before the wait.
  resume();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
      m_pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill();
}

CORBA::Object_ptr PeerProcess::object(const std::string& key) const {
  const auto it = m_iors.find(key);
  if (it == m_iors.end()) throw std::runtime_error("the helper printed no " + key);
  return m_orb->string_to_object(it->second.c_str());
}

RTC::PortService_ptr PeerProcess::port(const std::string& name) const {
  CORBA::Object_var obj = object("Peer0." + name);
  return RTC::PortService::_narrow(obj);
}

void PeerProcess::kill() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGKILL);
  reap();
}

void PeerProcess::suspend() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGSTOP);
  // The signal is delivered asynchronously; return only once it has stopped.
  int status = 0;
  waitpid(m_pid, &status, WUNTRACED);
}

void PeerProcess::resume() {
  if (m_pid > 0) ::kill(m_pid, SIGCONT);
}

void PeerProcess::reap() {
  // Blocks until the child has ended. Resetting m_pid keeps later calls from signalling a process
  // id the system may have reused.
  waitpid(m_pid, nullptr, 0);
  m_pid = -1;
}

}  // namespace porttest
