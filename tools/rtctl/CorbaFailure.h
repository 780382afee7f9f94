// Translates CORBA exceptions raised by remote calls into rtctl errors.
#ifndef ITINERIX_TOOLS_RTCTL_CORBAFAILURE_H
#define ITINERIX_TOOLS_RTCTL_CORBAFAILURE_H

#include <omniORB4/CORBA.h>

#include <string>

#include "RtctlError.h"

namespace rtctl {

// "TRANSIENT (TRANSIENT_ConnectFailed)" and the like.
std::string describe(const CORBA::Exception& e);

// Runs call; a CORBA exception becomes an RtctlError "<what>: <describe(e)>"
// with status Unreachable (system exceptions) or Failed (user exceptions).
template <typename Call>
auto guarded(const std::string& what, Call call) -> decltype(call()) {
  try {
    return call();
  } catch (const CORBA::SystemException& e) {
    throw RtctlError(ExitStatus::Unreachable, what + ": " + describe(e));
  } catch (const CORBA::Exception& e) {
    throw RtctlError(ExitStatus::Failed, what + ": " + describe(e));
  }
}

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_CORBAFAILURE_H
