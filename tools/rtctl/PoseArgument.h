#ifndef ITINERIX_TOOLS_RTCTL_POSEARGUMENT_H
#define ITINERIX_TOOLS_RTCTL_POSEARGUMENT_H

#include <rtm/idl/ExtendedDataTypesStub.h>

#include <string>

namespace rtctl {

// "X,Y" or "X,Y,HEADING" (radians; 0 when left out), finite numbers only;
// RtctlError Usage naming the argument otherwise.
RTC::Pose2D parsePose(const std::string& text);

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_POSEARGUMENT_H
