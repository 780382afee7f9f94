/*
 * Turns a CORBA exception into message text: its name, the minor code's name where omniORB has
 * one, and a plain hint for failures that suggest an absent component.
 */
#include "CorbaFailure.h"

namespace rtctl {

std::string describe(const CORBA::Exception& e) {
  std::string text = e._name();
  if (const auto* system = CORBA::SystemException::_downcast(&e)) {
    const char* minor = system->NP_minorString();
    if (minor != nullptr && *minor != '\0') text += std::string(" (") + minor + ")";
    if (text.rfind("TRANSIENT", 0) == 0 || text.rfind("COMM_FAILURE", 0) == 0 ||
        text.rfind("OBJECT_NOT_EXIST", 0) == 0) {
      text += ": not running, not reachable or not answering";
    }
  }
  return text;
}

}  // namespace rtctl
