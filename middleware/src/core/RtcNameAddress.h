// A port of a component found through a naming service, as preconnect
// entries name it:
//   rtcname://HOST[:PORT]/CONTEXT/.../INSTANCE.PORT
// for the component bound as CONTEXT/.../INSTANCE.rtc in the naming service
// at HOST:PORT (2809 by default). A context "*" stands for any one context,
// for example any host context: rtcname://127.0.0.1:2809/*/Itinerix0.AreaInfoService.
#ifndef RTM_SRC_CORE_RTCNAMEADDRESS_H
#define RTM_SRC_CORE_RTCNAMEADDRESS_H

#include <rtm/idl/RTCStub.h>

#include <string>
#include <vector>

namespace RTC {
namespace core {

struct RtcNameAddress {
  std::string nameServer;             // "host:port"
  std::vector<std::string> contexts;  // "host.host_cxt" or "*"
  std::string instance;               // "Itinerix0"
  std::string port;                   // "Itinerix0.AreaInfoService"
};

bool isRtcNameAddress(const std::string& text);
// False with a reason when text is no complete rtcname address.
bool parseRtcNameAddress(const std::string& text, RtcNameAddress& address, std::string& error);

// The named port of the first component the address matches; nil with a
// reason when there is none or the naming service does not answer within
// timeoutMs per call.
PortService_ptr resolveRtcNamePort(CORBA::ORB_ptr orb, const RtcNameAddress& address,
                                   unsigned long timeoutMs, std::string& error);

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_RTCNAMEADDRESS_H
