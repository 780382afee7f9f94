// The stand-alone executable around the probe component, written as the
// generators write component executables. It prints "IOR: <reference>" of
// the created component, or "Component create failed." and aborts.
#include <rtm/Manager.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "ProbeComponent.h"

namespace {

void probeModuleInit(RTC::Manager* manager) {
  ProbeInit(manager);
  RTC::RtcBase* comp = manager->createComponent("Probe");
  if (comp == nullptr) {
    std::cerr << "Component create failed." << std::endl;
    abort();
  }
  CORBA::ORB_var orb = manager->getORB();
  CORBA::String_var ior = orb->object_to_string(comp->getObjRef());
  std::cout << std::string("IOR: ") + ior.in() + "\n" << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
  RTC::Manager* manager = RTC::Manager::init(argc, argv);
  manager->setModuleInitProc(probeModuleInit);
  manager->activateManager();
  manager->runManager(false);
  std::cout << "event: runManager returned" << std::endl;
  return 0;
}
