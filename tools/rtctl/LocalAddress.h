// The address of this host by which it reaches a given host: where a peer
// on that side of the network can call back.
#ifndef ITINERIX_TOOLS_RTCTL_LOCALADDRESS_H
#define ITINERIX_TOOLS_RTCTL_LOCALADDRESS_H

#include <string>

namespace rtctl {

// hostPort: "host" or "host:port" (IPv4). The local IPv4 address the
// routing table picks towards it, found without sending anything; "" when
// the host cannot be resolved or no route leads there.
std::string localAddressToward(const std::string& hostPort);

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_LOCALADDRESS_H
