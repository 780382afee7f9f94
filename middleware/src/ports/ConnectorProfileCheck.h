// The checks a connector profile passes before a port acts on it.
#ifndef RTM_SRC_PORTS_CONNECTORPROFILECHECK_H
#define RTM_SRC_PORTS_CONNECTORPROFILECHECK_H

#include <string>

#include "rtm/idl/RTCSkel.h"

namespace RTC {
namespace ports {

// "" when the profile may be connected; otherwise one line saying why not: a
// bound of common/InputLimits.h broken, or a port listed more than once
// (which would send the notify_connect chain round for ever). Linear in the
// size of the profile.
std::string connectorProfileProblem(const ConnectorProfile& profile);

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_CONNECTORPROFILECHECK_H
