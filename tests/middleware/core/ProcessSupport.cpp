/*
 * Runs other programs for the tests and gives them scratch directories and loopback sockets.
 * ChildProcess sends the child's standard output and error to files, and its waiting functions
 * poll those files and the process state until the text appears, the child ends or the time is up.
 * An ended child can be collected by waitpid() only once, so m_exited records that it happened and
 * m_status keeps the result for later calls.
 */
#include "ProcessSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ftw.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace testsupport {
namespace {

// This process's environment with the "NAME=value" entries of extra put in
// (replacing an entry of the same name).
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> result;
  // "PATH=/bin" gives "PATH"; an entry without '=' counts as a name as a whole.
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string current(*entry);
    bool replaced = false;
    for (const std::string& e : extra) replaced = replaced || nameOf(e) == nameOf(current);
    if (!replaced) result.push_back(current);
  }
  result.insert(result.end(), extra.begin(), extra.end());
  return result;
}

// Pause between two looks at a file or process, shared by all waiting functions.
const std::chrono::milliseconds kPoll(20);

// A file that is missing or cannot be opened reads as empty text, so callers can poll for one that
// does not exist yet.
std::string readFile(const std::string& path) {
  std::ifstream in(path.c_str());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Port 0 lets the kernel choose a free one. The caller owns the returned descriptor.
int boundSocket(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  return fd;
}

// Finds the port the kernel chose when the socket was bound to port 0.
int portOf(int fd) {
  sockaddr_in address = {};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// Called by nftw() for each entry; a non-zero result from remove() stops the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/mwcore-XXXXXX";
  // mkdtemp() writes the final name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = buffer.data();
}

// FTW_DEPTH visits a directory after its contents, when it is empty and can be removed. FTW_PHYS
// does not follow symbolic links, so what they point to stays.
TempDir::~TempDir() { ::nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::string TempDir::write(const std::string& name, const std::string& text) const {
  const std::string path = m_path + "/" + name;
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // path is returned.
  std::ofstream(path.c_str()) << text;
  return path;
}

// Listens but never accepts: the kernel completes the connection, and the caller then waits for a
// reply that does not come.
SilentPeer::SilentPeer() : m_fd(boundSocket(0)), m_port(portOf(m_fd)) { ::listen(m_fd, 16); }

SilentPeer::~SilentPeer() { ::close(m_fd); }

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& workdir, const std::vector<std::string>& extraEnv)
    : m_pid(-1), m_status(0), m_exited(false) {
  static int counter = 0;
  // The number keeps apart children that share a directory: child1.out, child2.out and so on.
  const std::string stem = workdir + "/child" + std::to_string(++counter);
  m_outFile = stem + ".out";
  m_errFile = stem + ".err";
  std::vector<std::string> argvStorage{program};
  argvStorage.insert(argvStorage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into argvStorage, which must not grow or go away before the spawn. The same
  // holds for envStorage below.
  for (std::string& arg : argvStorage) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  std::vector<std::string> envStorage = environmentWith(extraEnv);
  std::vector<char*> env;
  for (std::string& entry : envStorage) env.push_back(&entry[0]);
  env.push_back(nullptr);

  // posix_spawn, not fork: a forked child of this multithreaded process
  // (ORB and sanitizer threads) could block on a lock another thread held at
  // the fork, before it reaches exec, and never start.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::posix_spawn_file_actions_addchdir_np(&actions, workdir.c_str());
  // posix_spawn() returns the error number itself, which is why strerror() below gets failed and
  // not errno. It does not search PATH, so program must be a path.
  const int failed =
      ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
  ::posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    m_pid = -1;
    m_exited = true;
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
  }
}

ChildProcess::~ChildProcess() {
  // Kills and collects a child that a test left running, so neither a process nor a zombie
  // remains.
  if (!m_exited && m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &m_status, 0);
  }
}

bool ChildProcess::waitFor(const std::string& file, const std::string& text,
                           std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (readFile(file).find(text) != std::string::npos) return true;
    // Reads once more after the child has ended, because it may have written the text between the
    // first read and its end.
    if (!running() || std::chrono::steady_clock::now() >= deadline)
      return readFile(file).find(text) != std::string::npos;
    std::this_thread::sleep_for(kPoll);
  }
}

std::string ChildProcess::waitForLine(const std::string& prefix, std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    // Decided before the file is read: if the child has ended by now, the text read next holds all
    // it wrote, and one last search is enough.
    const bool ended = !running() || std::chrono::steady_clock::now() >= deadline;
    const std::string text = readFile(m_outFile);
    for (std::string::size_type begin = 0; begin < text.size();) {
      const std::string::size_type end = text.find('\n', begin);
      if (end == std::string::npos) break;  // a line still being written
      // With prefix "IOR: " the line "IOR: 0123" returns "0123".
      if (text.compare(begin, prefix.size(), prefix) == 0) {
        return text.substr(begin + prefix.size(), end - begin - prefix.size());
      }
      begin = end + 1;
    }
    if (ended) return std::string();
    std::this_thread::sleep_for(kPoll);
  }
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::seconds bound) {
  return waitFor(m_outFile, text, bound);
}

bool ChildProcess::waitForError(const std::string& text, std::chrono::seconds bound) {
  return waitFor(m_errFile, text, bound);
}

void ChildProcess::sendSignal(int signal) {
  // Once the child has been collected, its number may belong to another process and must not be
  // signalled.
  if (!m_exited) ::kill(m_pid, signal);
}

bool ChildProcess::running() {
  if (m_exited) return false;
  // With WNOHANG, waitpid() returns 0 while the child runs and its number once it has ended; that
  // call also fills m_status.
  if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_exited = true;
  return !m_exited;
}

int ChildProcess::wait(std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (running()) {
    // A child that outlives the bound is killed and reported as -1, so the caller never hangs on
    // it.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, &m_status, 0);
      m_exited = true;
      return -1;
    }
    std::this_thread::sleep_for(kPoll);
  }
  if (WIFEXITED(m_status)) return WEXITSTATUS(m_status);
  // The shell's convention: a child killed by SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(m_status)) return 128 + WTERMSIG(m_status);
  return -1;
}

std::string ChildProcess::pidText() const { return std::to_string(m_pid); }

std::string ChildProcess::output() const { return readFile(m_outFile); }

std::string ChildProcess::error() const { return readFile(m_errFile); }

// Expects the host beside the running test binary: /b/core_test gives /b/mwcore_probe_host.
std::string probeHostPath() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink() does not add a null, so the length it returns sets the end of the string.
  std::string self(path, length > 0 ? static_cast<size_t>(length) : 0);
  return self.substr(0, self.find_last_of('/')) + "/mwcore_probe_host";
}

}  // namespace testsupport
