// The other process of the raw omniORB round trip: serves PortBench::Echo,
// prints "echo <IOR>" and "READY", and ends when its standard input closes.
// With "--tls CA KEY PASSWORD_FILE" it serves over TLS only.
#include <iostream>
#include <string>
#include <thread>

#include "BenchOrb.h"
#include "PortBenchEcho.hh"

namespace {

class EchoServant : public POA_PortBench::Echo {
 public:
  VEQ::TimedPoseVel2DSeq* path(const VEQ::TimedPoseVel2DSeq& sample) override {
    return new VEQ::TimedPoseVel2DSeq(sample);
  }
  RTC::TimedDoubleSeq* doubles(const RTC::TimedDoubleSeq& sample) override {
    return new RTC::TimedDoubleSeq(sample);
  }
};

}  // namespace

int main(int argc, char** argv) {
  CORBA::ORB_var orb = portbench::initOrb(argc, argv);
  CORBA::Object_var root = orb->resolve_initial_references("RootPOA");
  PortableServer::POA_var poa = PortableServer::POA::_narrow(root);
  PortableServer::POAManager_var manager = poa->the_POAManager();
  manager->activate();
  EchoServant servant;
  PortableServer::ObjectId_var id = poa->activate_object(&servant);
  CORBA::Object_var ref = poa->id_to_reference(id.in());
  CORBA::String_var ior = orb->object_to_string(ref.in());
  std::cout << "echo " << ior.in() << "\nREADY" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  poa->deactivate_object(id.in());
  orb->destroy();
  return 0;
}
