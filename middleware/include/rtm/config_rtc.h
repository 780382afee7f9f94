// Build configuration of the layer. It presents itself as a 1.2-series
// OpenRTM-aist API on omniORB 4.2, so that "#if RTM_MAJOR_VERSION >= 2"
// style tests in component code pick the 1.x branches.
#ifndef RTM_CONFIG_RTC_H
#define RTM_CONFIG_RTC_H

#define ORB_IS_OMNIORB 1
#define RTC_CORBA_CXXMAPPING11 1
#define RTM_OMNIORB_42 1
#define RTM_OS_LINUX 1

#define RTM_MAJOR_VERSION 1
#define RTM_MINOR_VERSION 2
#define RTM_REVISION_NUM 0
#define RTM_VERSION "1.2.0"
#define RTM_SHORT_VERSION "120"

#endif  // RTM_CONFIG_RTC_H
