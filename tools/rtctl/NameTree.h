// Walking the naming service: every leaf binding below a context, with its
// full string path.
#ifndef ITINERIX_TOOLS_RTCTL_NAMETREE_H
#define ITINERIX_TOOLS_RTCTL_NAMETREE_H

#include <rtm/CorbaNaming.h>

#include <string>
#include <vector>

namespace rtctl {

struct NameEntry {
  std::string path;  // "host.host_cxt/Itinerix0.rtc"
  std::string id;    // "Itinerix0"
  std::string kind;  // "rtc"
};

// Leaves in depth-first order of the service's listing; contexts are walked,
// not listed. Bounded depth: a context bound inside itself is not a loop.
std::vector<NameEntry> listLeaves(RTC::CorbaNaming& naming, const std::string& context = "");

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_NAMETREE_H
