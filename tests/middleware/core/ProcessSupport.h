// Child processes and scratch directories for the process tests. Every wait
// is bounded; a child still running when its owner goes is killed.
#ifndef TESTS_MIDDLEWARE_CORE_PROCESSSUPPORT_H
#define TESTS_MIDDLEWARE_CORE_PROCESSSUPPORT_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// A fresh directory under $TMPDIR, removed with its contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return m_path; }
  // Writes a file into the directory and returns its path.
  std::string write(const std::string& name, const std::string& text) const;

 private:
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string m_path;
};

// A listening socket on 127.0.0.1 that never accepts nor answers: a peer
// whose calls hang.
class SilentPeer {
 public:
  SilentPeer();
  ~SilentPeer();
  int port() const { return m_port; }

 private:
  SilentPeer(const SilentPeer&) = delete;
  SilentPeer& operator=(const SilentPeer&) = delete;
  int m_fd;
  int m_port;
};

class ChildProcess {
 public:
  // Runs program with args in workdir; standard output and error go to
  // files in workdir. extraEnv holds "NAME=value" entries.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::string& workdir, const std::vector<std::string>& extraEnv = {});
  ~ChildProcess();

  // The text after the first standard-output line that starts with prefix;
  // empty when none appeared within bound or the process ended first.
  std::string waitForLine(const std::string& prefix,
                          std::chrono::seconds bound = std::chrono::seconds(30));
  // Whether text appeared in standard output (or error) within bound.
  bool waitForOutput(const std::string& text,
                     std::chrono::seconds bound = std::chrono::seconds(30));
  bool waitForError(const std::string& text, std::chrono::seconds bound = std::chrono::seconds(30));
  void sendSignal(int signal);
  // The exit status, 128 + n for a death by signal n, or -1 when the
  // process had to be killed after bound.
  int wait(std::chrono::seconds bound = std::chrono::seconds(60));
  bool running();
  std::string pidText() const;
  std::string output() const;
  std::string error() const;

 private:
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  bool waitFor(const std::string& file, const std::string& text, std::chrono::seconds bound);

  pid_t m_pid;
  int m_status;
  bool m_exited;
  std::string m_outFile;
  std::string m_errFile;
};

// The probe host built next to the tests.
std::string probeHostPath();

}  // namespace testsupport

#endif  // TESTS_MIDDLEWARE_CORE_PROCESSSUPPORT_H
