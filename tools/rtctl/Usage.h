/*
 * Declares the help text, defined once and shared by its users.
 */
#ifndef ITINERIX_TOOLS_RTCTL_USAGE_H
#define ITINERIX_TOOLS_RTCTL_USAGE_H

namespace rtctl {

extern const char* const kUsage;

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_USAGE_H
