// The middleware of the rig's own process, which carries the peer ports: no
// configuration file, no naming, no manager object, ORB on 127.0.0.1.
#ifndef ITINERIX_BENCH_E2E_RIG_PEERMANAGER_H
#define ITINERIX_BENCH_E2E_RIG_PEERMANAGER_H

#include <rtm/Manager.h>

#include <string>
#include <vector>

namespace itinerix {
namespace e2e {

// Initialises and activates the process's manager (once per process); its
// ORB runs on its own threads. Replies up to the shipped message size are
// accepted, every remote call is bounded by 30 s. std::runtime_error when
// the middleware does not start. extraOrbArgs go to the ORB after those;
// extraSettings ("key: value", e.g. the corba.ssl.* keys of TLS mode) after
// the rig's own (the first call's count).
RTC::Manager& startPeerManager(const std::string& extraOrbArgs = "",
                               const std::vector<std::string>& extraSettings = {});

}  // namespace e2e
}  // namespace itinerix

#endif  // ITINERIX_BENCH_E2E_RIG_PEERMANAGER_H
