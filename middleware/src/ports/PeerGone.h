// Whether a failed call shows that the peer is gone for good, rather than
// slow or briefly unreachable, and when a connector's failing transfer calls
// mean that its connection is lost.
#ifndef RTM_SRC_PORTS_PEERGONE_H
#define RTM_SRC_PORTS_PEERGONE_H

#include <omniORB4/CORBA.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <string>

#include "rtm/DataPortStatus.h"
#include "rtm/SystemLogger.h"

namespace RTC {
namespace ports {

// The object no longer exists (OBJECT_NOT_EXIST), or its process refuses
// connections (TRANSIENT_ConnectFailed). A timeout or a broken connection
// is not proof: the peer may come back.
bool isPeerGone(const CORBA::SystemException& e);

// Asks obj whether it still exists, within the call timeout already set on
// it (once more after a broken connection): true when it answers that it
// does not or isPeerGone holds for the failure.
bool peerIsGone(CORBA::Object_ptr obj);

// The verdict on one connector's transfer calls (puts or gets), each bounded
// by the same call timeout: the connection is lost when the peer is known
// gone (a broken connection makes it ask the peer once), or when calls have
// failed for kLostAfterTimeouts call timeouts in a row. A peer that is slow
// or briefly cut off keeps its connector. Any thread.
class ConnectionLoss {
 public:
  static constexpr int kLostAfterTimeouts = 3;

  explicit ConnectionLoss(CORBA::ULong timeoutMs);

  // A call was answered: a run of failures ends.
  void answered() {
    if (m_failingSince.load(std::memory_order_relaxed) != kNotFailing)
      m_failingSince.store(kNotFailing, std::memory_order_relaxed);
  }
  // A call ("put", "get") of connector connectorId to peer failed with e;
  // logged. CONNECTION_LOST when the connection is lost; otherwise
  // timeoutStatus for a TIMEOUT or TRANSIENT, UNKNOWN_ERROR for the rest.
  DataPortStatus::Enum failed(const CORBA::SystemException& e, CORBA::Object_ptr peer,
                              const char* call, const std::string& connectorId,
                              DataPortStatus::Enum timeoutStatus, const Logger& rtclog);

 private:
  using Clock = std::chrono::steady_clock;
  bool lost(const CORBA::SystemException& e, CORBA::Object_ptr peer);

  static constexpr Clock::rep kNotFailing = std::numeric_limits<Clock::rep>::min();

  const Clock::duration m_lostAfter;
  // When the current run of failures began; kNotFailing without one.
  std::atomic<Clock::rep> m_failingSince{kNotFailing};
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_PEERGONE_H
