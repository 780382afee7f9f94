#include "PeerManager.h"

#include <string>
#include <vector>

#include "support/TestManager.h"

namespace itinerix {
namespace e2e {

RTC::Manager& startPeerManager() {
  std::vector<std::string> args = {"e2e", "-i", "-f", "/dev/null/e2e.conf"};
  for (const char* setting :
       {"naming.enable: NO", "manager.corba_servant: NO", "manager.shutdown_on_nortcs: NO",
        "timer.enable: NO", "logger.log_level: ERROR", "corba.endpoints: 127.0.0.1",
        "corba.args: -ORBclientCallTimeOutPeriod 30000 -ORBgiopMaxMsgSize 67108864"}) {
    args.push_back("-o");
    args.push_back(setting);
  }
  return test::startManager(args);
}

}  // namespace e2e
}  // namespace itinerix
