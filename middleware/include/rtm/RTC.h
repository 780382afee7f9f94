// The ORB, the standard RTC/SDO/OpenRTM types and the portability macros a
// component source expects after including any OpenRTM header.
#ifndef RTM_RTC_H
#define RTM_RTC_H

#include <coil/Properties.h>
#include <omniORB4/CORBA.h>
#include <rtm/config_rtc.h>
#include <rtm/idl/OpenRTMSkel.h>

#define DLL_EXPORT
#define WINAPI

// Under the C++ mapping 1.1 every servant is reference counted, so the old
// base class name means the plain servant base.
#ifdef RTC_CORBA_CXXMAPPING11
#define RefCountServantBase ServantBase
#endif

namespace RTC {
typedef coil::Properties Properties;
// An execution context handle (RTObject.h is where components look for it).
typedef ExecutionContextHandle_t UniqueId;
}  // namespace RTC

#endif  // RTM_RTC_H
