// A configuration that publishes references only other processes of the
// same host can use, while it registers them with a naming service on
// another host, where every remote tool finds them and fails.
#ifndef RTM_SRC_CORE_REACHABILITYCHECK_H
#define RTM_SRC_CORE_REACHABILITYCHECK_H

#include <coil/Properties.h>

#include <string>

namespace RTC {
namespace core {

// One warning line, or "" when naming is off, an endpoint is not loopback
// (none given means every interface) or every naming service is local.
std::string loopbackEndpointWarning(const coil::Properties& config);

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_REACHABILITYCHECK_H
