#include "PeerManager.h"

#include <stdexcept>
#include <string>
#include <vector>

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
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  RTC::Manager* manager = RTC::Manager::init(static_cast<int>(args.size()), argv.data());
  if (manager == nullptr || !manager->activateManager()) {
    throw std::runtime_error("the middleware of the peer process does not start");
  }
  manager->runManager(true);
  return *manager;
}

}  // namespace e2e
}  // namespace itinerix
