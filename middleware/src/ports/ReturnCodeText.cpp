/*
 * Turns a return code into a string literal, so the caller frees nothing.
 */
#include "ports/ReturnCodeText.h"

namespace RTC {
namespace ports {

const char* toString(ReturnCode_t code) {
  switch (code) {
    case RTC_OK:
      return "RTC_OK";
    case RTC_ERROR:
      return "RTC_ERROR";
    case BAD_PARAMETER:
      return "BAD_PARAMETER";
    case UNSUPPORTED:
      return "UNSUPPORTED";
    case OUT_OF_RESOURCES:
      return "OUT_OF_RESOURCES";
    case PRECONDITION_NOT_MET:
      return "PRECONDITION_NOT_MET";
  }
  // A value outside the cases still gives printable text, never null.
  return "(unknown return code)";
}

}  // namespace ports
}  // namespace RTC
