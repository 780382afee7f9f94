#include "ports/PeerGone.h"

#include <omniORB4/minorCode.h>

#include "common/ExceptionText.h"

namespace RTC {
namespace ports {

bool isPeerGone(const CORBA::SystemException& e) {
  if (CORBA::OBJECT_NOT_EXIST::_downcast(&e) != nullptr) return true;
  return CORBA::TRANSIENT::_downcast(&e) != nullptr && e.minor() == omni::TRANSIENT_ConnectFailed;
}

bool peerIsGone(CORBA::Object_ptr obj) {
  if (CORBA::is_nil(obj)) return false;
  // The first call after the peer's process died fails on the connection it
  // left behind; a second one finds out whether anything listens there.
  for (int attempt = 0;; ++attempt) {
    try {
      return obj->_non_existent();
    } catch (const CORBA::COMM_FAILURE&) {
      if (attempt > 0) return false;
    } catch (const CORBA::SystemException& e) {
      return isPeerGone(e);
    }
  }
}

ConnectionLoss::ConnectionLoss(CORBA::ULong timeoutMs)
    : m_lostAfter(std::chrono::milliseconds(timeoutMs) * kLostAfterTimeouts) {}

bool ConnectionLoss::lost(const CORBA::SystemException& e, CORBA::Object_ptr peer) {
  // A broken connection may be a dead process or a cut link: ask once.
  if (isPeerGone(e) || (CORBA::COMM_FAILURE::_downcast(&e) != nullptr && peerIsGone(peer)))
    return true;
  const Clock::rep now = Clock::now().time_since_epoch().count();
  Clock::rep since = kNotFailing;
  // Only the first failure of a run sets its beginning.
  if (m_failingSince.compare_exchange_strong(since, now, std::memory_order_relaxed)) since = now;
  return Clock::duration(now - since) >= m_lostAfter;
}

DataPortStatus::Enum ConnectionLoss::failed(const CORBA::SystemException& e, CORBA::Object_ptr peer,
                                            const char* call, const std::string& connectorId,
                                            DataPortStatus::Enum timeoutStatus,
                                            const Logger& rtclog) {
  if (lost(e, peer)) {
    RTC_WARN(("connector %s: %s failed, the connection is lost: %s", connectorId.c_str(), call,
              RTC::detail::describe(e).c_str()));
    return DataPortStatus::CONNECTION_LOST;
  }
  RTC_WARN(("connector %s: %s failed, keeping the connection: %s", connectorId.c_str(), call,
            RTC::detail::describe(e).c_str()));
  const bool timedOut =
      CORBA::TIMEOUT::_downcast(&e) != nullptr || CORBA::TRANSIENT::_downcast(&e) != nullptr;
  return timedOut ? timeoutStatus : DataPortStatus::UNKNOWN_ERROR;
}

}  // namespace ports
}  // namespace RTC
