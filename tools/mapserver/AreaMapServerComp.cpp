// The stand-alone executable hosting one AreaMapServer component. The command
// line goes to the middleware (-f rtc.conf, -o "key: value", ...).
#include <rtm/Manager.h>

#include <cstdlib>
#include <iostream>

#include "AreaMapServerInit.h"

namespace {

void moduleInit(RTC::Manager* manager) {
  itinerix::registerAreaMapServer(manager);
  if (manager->createComponent("AreaMapServer") == nullptr) {
    std::cerr << "AreaMapServer: the component cannot be created" << std::endl;
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RTC::Manager* manager = RTC::Manager::init(argc, argv);
  manager->setModuleInitProc(moduleInit);
  if (!manager->activateManager()) {
    std::cerr << "AreaMapServer: the middleware cannot be activated" << std::endl;
    return 1;
  }
  manager->runManager(false);
  return 0;
}
