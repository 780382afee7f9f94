// The layer's translator of exceptions into one line of log text.
#ifndef RTM_SRC_COMMON_EXCEPTIONTEXT_H
#define RTM_SRC_COMMON_EXCEPTIONTEXT_H

#include <omniORB4/CORBA.h>

#include <string>

namespace RTC {
namespace detail {

// "TRANSIENT (TRANSIENT_ConnectFailed, completed NO)" for a system
// exception, the repository name for a user exception.
std::string describe(const CORBA::Exception& e);
// Only inside a catch block: the exception being handled, whatever its type
// ("std::runtime_error: what()", a CORBA exception as above, or "unknown
// exception").
std::string describeCurrentException();

}  // namespace detail
}  // namespace RTC

#endif  // RTM_SRC_COMMON_EXCEPTIONTEXT_H
