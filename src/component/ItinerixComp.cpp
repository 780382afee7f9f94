// The stand-alone executable hosting one Itinerix component.
#include <rtm/Manager.h>

#include <cstdlib>
#include <iostream>

#include "component/ItinerixInit.h"

namespace {

void moduleInit(RTC::Manager* manager) {
  ItinerixInit(manager);
  RTC::RtcBase* comp = manager->createComponent("Itinerix");
  if (comp == nullptr) {
    std::cerr << "Component create failed." << std::endl;
    std::abort();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The command line belongs to the middleware; there are no options of our own.
  RTC::Manager* manager = RTC::Manager::init(argc, argv);
  manager->setModuleInitProc(moduleInit);
  manager->activateManager();
  // Runs in this thread until shutdown.
  manager->runManager(false);
  return 0;
}
