// An area-map server process of the tests. It serves a generated grid map of
// the given size, or accepts every call and never answers, and prints its
// object reference on one line of standard output. It runs until killed.
//
//   FakeMapServer <area count> serve|hang
#include <omniORB4/CORBA.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <utility>

#include "MapGenerator.h"
#include "ZUV.hh"

namespace {

class GridMapService : public virtual POA_ZUV::AreaInfoService {
 public:
  GridMapService(ZUV::TimedAreaInfo map, bool hang) : m_map(std::move(map)), m_hang(hang) {}

  ZUV::TimedAreaInfo* getAreaInfo() override {
    while (m_hang) std::this_thread::sleep_for(std::chrono::hours(1));
    return new ZUV::TimedAreaInfo(m_map);
  }

 private:
  const ZUV::TimedAreaInfo m_map;
  const bool m_hang;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: FakeMapServer <area count> serve|hang\n";
    return 2;
  }
  itinerix::GridMapOptions options;
  options.areaCount = std::atoi(argv[1]);
  options.seed = 1;
  const bool hang = std::string(argv[2]) == "hang";
  // Large enough to send any map of the tests; the receiver sets its own limit.
  const char* orbOptions[][2] = {
      {"endPoint", "giop:tcp:127.0.0.1:"}, {"giopMaxMsgSize", "268435456"}, {nullptr, nullptr}};
  int orbArgc = 1;
  CORBA::ORB_var orb = CORBA::ORB_init(orbArgc, argv, "omniORB4", orbOptions);
  CORBA::Object_var rootObject = orb->resolve_initial_references("RootPOA");
  PortableServer::POA_var poa = PortableServer::POA::_narrow(rootObject);
  PortableServer::POAManager_var manager = poa->the_POAManager();
  manager->activate();
  GridMapService service(itinerix::generateGridMap(options), hang);
  PortableServer::ObjectId_var id = poa->activate_object(&service);
  CORBA::Object_var reference = poa->id_to_reference(id);
  CORBA::String_var ior = orb->object_to_string(reference);
  std::cout << ior.in() << std::endl;
  orb->run();
  return 0;
}
