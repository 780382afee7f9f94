/*
 * Assembles a command line in memory, fixed settings first and the caller's after them, and starts
 * this process's manager from it.
 */
#include "PeerManager.h"

#include <string>
#include <vector>

#include "support/TestManager.h"

namespace itinerix {
namespace e2e {

RTC::Manager& startPeerManager(const std::string& extraOrbArgs,
                               const std::vector<std::string>& extraSettings) {
  // /dev/null is not a directory, so no configuration file can exist at this path.
  std::vector<std::string> args = {"e2e", "-i", "-f", "/dev/null/e2e.conf"};
  // The message limit is 64 * 1024 * 1024 bytes, and the timeout is in milliseconds.
  const std::string orbArgs =
      "corba.args: -ORBclientCallTimeOutPeriod 30000 -ORBgiopMaxMsgSize 67108864 " + extraOrbArgs;
  for (const std::string& setting :
       {std::string("naming.enable: NO"), std::string("manager.corba_servant: NO"),
        std::string("manager.shutdown_on_nortcs: NO"), std::string("timer.enable: NO"),
        std::string("logger.log_level: ERROR"), std::string("corba.endpoints: 127.0.0.1"),
        orbArgs}) {
    args.push_back("-o");
    args.push_back(setting);
  }
  for (const std::string& setting : extraSettings) {
    args.push_back("-o");
    args.push_back(setting);
  }
  return test::startManager(args);
}

}  // namespace e2e
}  // namespace itinerix
