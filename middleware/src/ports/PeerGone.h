// Whether a failed call shows that the peer is gone for good, rather than
// slow or briefly unreachable.
#ifndef RTM_SRC_PORTS_PEERGONE_H
#define RTM_SRC_PORTS_PEERGONE_H

#include <omniORB4/CORBA.h>

namespace RTC {
namespace ports {

// The object no longer exists (OBJECT_NOT_EXIST), or its process refuses
// connections (TRANSIENT_ConnectFailed). A timeout or a broken connection
// is not proof: the peer may come back.
bool isPeerGone(const CORBA::SystemException& e);

// Asks obj whether it still exists, within the call timeout already set on
// it: true when it answers that it does not or isPeerGone holds for the
// failure.
bool peerIsGone(CORBA::Object_ptr obj);

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_PEERGONE_H
