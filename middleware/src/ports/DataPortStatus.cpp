/*
 * Turns a port status code into its enumerator's name, for text such as log lines; the results are
 * string literals, so callers must not free them.
 */
#include "rtm/DataPortStatus.h"

namespace RTC {

const char* DataPortStatus::toString(Enum status) {
  switch (status) {
    case PORT_OK:
      return "PORT_OK";
    case PORT_ERROR:
      return "PORT_ERROR";
    case BUFFER_ERROR:
      return "BUFFER_ERROR";
    case BUFFER_FULL:
      return "BUFFER_FULL";
    case BUFFER_EMPTY:
      return "BUFFER_EMPTY";
    case BUFFER_TIMEOUT:
      return "BUFFER_TIMEOUT";
    case SEND_FULL:
      return "SEND_FULL";
    case SEND_TIMEOUT:
      return "SEND_TIMEOUT";
    case RECV_EMPTY:
      return "RECV_EMPTY";
    case RECV_TIMEOUT:
      return "RECV_TIMEOUT";
    case INVALID_ARGS:
      return "INVALID_ARGS";
    case PRECONDITION_NOT_MET:
      return "PRECONDITION_NOT_MET";
    case CONNECTION_LOST:
      return "CONNECTION_LOST";
    case UNKNOWN_ERROR:
      return "UNKNOWN_ERROR";
  }
  // Reached by a value outside the listed enumerators, such as an integer cast to Enum, so the
  // caller still gets printable text.
  return "UNKNOWN_ERROR";
}

}  // namespace RTC
