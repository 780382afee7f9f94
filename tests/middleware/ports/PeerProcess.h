// Starts the PortPeer helper as a child process and gives its ports as
// remote references. Every wait is bounded; the destructor ends the child
// (closing its input, then SIGKILL if it does not exit).
#ifndef TESTS_MIDDLEWARE_PORTS_PEERPROCESS_H
#define TESTS_MIDDLEWARE_PORTS_PEERPROCESS_H

#include <sys/types.h>

#include <map>
#include <string>

#include <rtm/PortBase.h>

namespace porttest {

class PeerProcess {
 public:
  // Throws std::runtime_error when the helper does not come up. option is
  // handed to the helper ("--spin": poll its InPorts without pausing).
  PeerProcess(const std::string& executable, CORBA::ORB_ptr orb, const char* option = nullptr);
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  // A new reference to the helper's port "Peer0.<name>".
  RTC::PortService_ptr port(const std::string& name) const;

  void kill();      // SIGKILL, then reaps the child
  void suspend();   // SIGSTOP: alive but silent
  void resume();    // SIGCONT

 private:
  void reap();

  CORBA::ORB_var m_orb;
  pid_t m_pid = -1;
  int m_stdin = -1;
  std::map<std::string, std::string> m_iors;
};

}  // namespace porttest

#endif  // TESTS_MIDDLEWARE_PORTS_PEERPROCESS_H
