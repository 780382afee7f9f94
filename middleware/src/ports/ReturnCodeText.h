// Log text of RTC::ReturnCode_t.
#ifndef RTM_SRC_PORTS_RETURNCODETEXT_H
#define RTM_SRC_PORTS_RETURNCODETEXT_H

#include <rtm/idl/RTCSkel.h>

namespace RTC {
namespace ports {

const char* toString(ReturnCode_t code);

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_RETURNCODETEXT_H
