// The active configuration set of a remote component.
#ifndef ITINERIX_TOOLS_RTCTL_ACTIVESET_H
#define ITINERIX_TOOLS_RTCTL_ACTIVESET_H

#include <rtm/idl/SDOPackageStub.h>

#include <string>

namespace rtctl {

// The id of the active set, or "" while none is active (an OpenRTM-aist
// component has none right after values were written until the next
// activation). Other failures throw RtctlError naming path.
std::string activeSetId(SDOPackage::Configuration_ptr configuration, const std::string& path);

// Makes set_id the active set; RtctlError naming path when it is refused.
void activateSet(SDOPackage::Configuration_ptr configuration, const std::string& path,
                 const std::string& set_id);

// "active set: careful", or "active set: none" with how to choose one.
std::string activeSetLine(const std::string& set_id);

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_ACTIVESET_H
