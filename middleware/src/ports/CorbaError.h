// The one translator of CORBA exceptions and return codes into log text.
#ifndef RTM_SRC_PORTS_CORBAERROR_H
#define RTM_SRC_PORTS_CORBAERROR_H

#include <omniORB4/CORBA.h>

#include <string>

namespace RTC {
namespace ports {

// "TRANSIENT (TRANSIENT_ConnectFailed)": the exception and, for a system
// exception, its minor code.
std::string describe(const CORBA::Exception& e);

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_CORBAERROR_H
