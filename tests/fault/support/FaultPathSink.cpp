// A peer process with one InPort "path" (VEQ::TimedPoseVel2DSeq): the port
// peer that a fault test kills while it is connected. Prints
// "IOR: <PortService reference>" and runs until killed.
// clang-format off
#include "VEQ.hh"
#include <rtm/InPort.h>
// clang-format on

#include <iostream>

#include "common/Orb.h"

int main(int argc, char** argv) {
  const char* orbOptions[][2] = {{"endPoint", "giop:tcp:127.0.0.1:"}, {nullptr, nullptr}};
  CORBA::ORB_var orb = CORBA::ORB_init(argc, argv, "omniORB4", orbOptions);
  CORBA::Object_var rootObject = orb->resolve_initial_references("RootPOA");
  PortableServer::POA_var poa = PortableServer::POA::_narrow(rootObject);
  PortableServer::POAManager_var manager = poa->the_POAManager();
  manager->activate();
  RTC::detail::setOrb(orb, poa);

  VEQ::TimedPoseVel2DSeq path;
  RTC::InPort<VEQ::TimedPoseVel2DSeq> pathIn("path", path);
  CORBA::String_var ior = orb->object_to_string(pathIn.getPortRef());
  std::cout << "IOR: " << ior.in() << std::endl;
  orb->run();
  return 0;
}
