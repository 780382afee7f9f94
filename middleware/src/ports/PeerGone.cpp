#include "ports/PeerGone.h"

#include <omniORB4/minorCode.h>

namespace RTC {
namespace ports {

bool isPeerGone(const CORBA::SystemException& e) {
  if (CORBA::OBJECT_NOT_EXIST::_downcast(&e) != nullptr) return true;
  return CORBA::TRANSIENT::_downcast(&e) != nullptr && e.minor() == omni::TRANSIENT_ConnectFailed;
}

bool peerIsGone(CORBA::Object_ptr obj) {
  if (CORBA::is_nil(obj)) return false;
  try {
    return obj->_non_existent();
  } catch (const CORBA::SystemException& e) {
    return isPeerGone(e);
  }
}

}  // namespace ports
}  // namespace RTC
