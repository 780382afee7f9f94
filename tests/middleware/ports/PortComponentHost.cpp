// A manager process hosting one Talker and one Listener. It prints
// "<instance> <IOR>" for each, then "READY", and runs until terminated (its
// standard input closing also ends it).
#include <rtm/Manager.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "PortComponents.h"

namespace {

void hostInit(RTC::Manager* manager) {
  PortComponentsInit(manager);
  CORBA::ORB_var orb = manager->getORB();
  for (const char* type : {"Talker", "Listener"}) {
    RTC::RtcBase* comp = manager->createComponent(type);
    if (comp == nullptr) {
      std::cerr << "Component create failed." << std::endl;
      abort();
    }
    CORBA::String_var ior = orb->object_to_string(comp->getObjRef());
    std::cout << comp->getInstanceName() << ' ' << ior.in() << '\n';
  }
  std::cout << "READY" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  RTC::Manager* manager = RTC::Manager::init(argc, argv);
  manager->setModuleInitProc(hostInit);
  manager->activateManager();
  std::thread([manager] {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    manager->terminate();
  }).detach();
  manager->runManager(false);
  return 0;
}
