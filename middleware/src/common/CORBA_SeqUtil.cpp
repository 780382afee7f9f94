/*
 * Turns an object reference into its stringified form, or into an empty string when there is no
 * ORB.
 */
#include "rtm/CORBA_SeqUtil.h"

#include "Orb.h"

namespace CORBA_SeqUtil {

std::string refToString(CORBA::Object_ptr obj) {
  CORBA::ORB_ptr orb = RTC::detail::orb();
  if (CORBA::is_nil(orb)) return std::string();
  CORBA::String_var ior = orb->object_to_string(obj);
  return ior.in();
}

}  // namespace CORBA_SeqUtil
