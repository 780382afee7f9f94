// The one way rtctl reports a failure: a message for standard error and the
// exit status that classifies it.
#ifndef ITINERIX_TOOLS_RTCTL_RTCTLERROR_H
#define ITINERIX_TOOLS_RTCTL_RTCTLERROR_H

#include <stdexcept>
#include <string>

namespace rtctl {

// Exit statuses, as documented in the usage text.
enum class ExitStatus { Ok = 0, Failed = 1, Usage = 2, NotFound = 3, Unreachable = 4 };

class RtctlError : public std::runtime_error {
 public:
  RtctlError(ExitStatus status, const std::string& message)
      : std::runtime_error(message), m_status(status) {}
  ExitStatus status() const { return m_status; }

 private:
  ExitStatus m_status;
};

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_RTCTLERROR_H
