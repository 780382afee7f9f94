/*
 * Turns a CORBA exception into log text, using the minor code's number when omniORB has no name
 * for it.
 */
#include "ports/CorbaError.h"

namespace RTC {
namespace ports {

std::string describe(const CORBA::Exception& e) {
  std::string text = e._name();
  if (const auto* system = CORBA::SystemException::_downcast(&e)) {
    const char* minor = system->NP_minorString();
    text += " (";
    text += minor ? minor : std::to_string(system->minor());
    text += ")";
  }
  return text;
}

}  // namespace ports
}  // namespace RTC
