// Result of one data-port transfer, per connector.
#ifndef RTM_DATAPORTSTATUS_H
#define RTM_DATAPORTSTATUS_H

#include <vector>

namespace RTC {

// PRECONDITION_NOT_MET is also an RTC::ReturnCode_t; the API names both.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wshadow"
#endif
struct DataPortStatus {
  enum Enum {
    PORT_OK,
    PORT_ERROR,
    BUFFER_ERROR,
    BUFFER_FULL,
    BUFFER_EMPTY,
    BUFFER_TIMEOUT,
    SEND_FULL,
    SEND_TIMEOUT,
    RECV_EMPTY,
    RECV_TIMEOUT,
    INVALID_ARGS,
    PRECONDITION_NOT_MET,
    CONNECTION_LOST,
    UNKNOWN_ERROR
  };
  static const char* toString(Enum status);
};
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

typedef std::vector<DataPortStatus::Enum> DataPortStatusList;

}  // namespace RTC

#endif  // RTM_DATAPORTSTATUS_H
