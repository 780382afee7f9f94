// Starts a helper process that prints "<key> <IOR>" lines and then "READY"
// (PortPeer, PortComponentHost) and gives its objects as remote references.
// Every wait is bounded; the destructor ends the child (closing its input,
// then SIGKILL if it does not exit).
#ifndef TESTS_MIDDLEWARE_PORTS_PEERPROCESS_H
#define TESTS_MIDDLEWARE_PORTS_PEERPROCESS_H

#include <rtm/PortBase.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace porttest {

class PeerProcess {
 public:
  // Throws std::runtime_error when the helper does not come up.
  PeerProcess(const std::string& executable, CORBA::ORB_ptr orb,
              const std::vector<std::string>& args = {});
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  // A new reference to the object printed under key.
  CORBA::Object_ptr object(const std::string& key) const;
  // A new reference to PortPeer's port "Peer0.<name>".
  RTC::PortService_ptr port(const std::string& name) const;

  pid_t pid() const { return m_pid; }
  void kill();     // SIGKILL, then reaps the child
  void suspend();  // SIGSTOP: alive but silent
  void resume();   // SIGCONT

 private:
  void reap();

  CORBA::ORB_var m_orb;
  pid_t m_pid = -1;
  int m_stdin = -1;
  std::map<std::string, std::string> m_iors;
};

}  // namespace porttest

#endif  // TESTS_MIDDLEWARE_PORTS_PEERPROCESS_H
