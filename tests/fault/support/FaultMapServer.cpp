// The area-map server of the fault tests: a 2 x 2 grid of 10 x 10 cells (ids
// 1..4, generated), or one of the fuzz suite's hostile maps, behind a
// persistent object reference, so that a server killed and started again on
// the same port is the same object to the component. It prints
// "IOR: <reference>" once it serves, and "call: <n>" when the n-th
// getAreaInfo call arrives, before it answers.
//
//   FaultMapServer <port> serve|hang|stall [<hostile map name>]
//     serve  answers at once
//     hang   never answers (the call stays open until the process dies)
//     stall  answers after 3 s (a window to kill it in the middle of a call)
#include <omniORB4/CORBA.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <utility>

#include "HostileMaps.h"
#include "MapGenerator.h"
#include "ZUV.hh"

namespace {

enum class Mode { Serve, Hang, Stall };

class FaultAreaService : public virtual POA_ZUV::AreaInfoService {
 public:
  FaultAreaService(ZUV::TimedAreaInfo map, Mode mode) : m_map(std::move(map)), m_mode(mode) {}

  ZUV::TimedAreaInfo* getAreaInfo() override {
    std::cout << "call: " << ++m_calls << std::endl;
    switch (m_mode) {
      case Mode::Serve:
        break;
      case Mode::Hang:
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
      case Mode::Stall:
        std::this_thread::sleep_for(std::chrono::seconds(3));
        break;
    }
    return new ZUV::TimedAreaInfo(m_map);
  }

 private:
  const ZUV::TimedAreaInfo m_map;
  const Mode m_mode;
  std::atomic<int> m_calls{0};
};

ZUV::TimedAreaInfo gridMap() {
  itinerix::GridMapOptions options;
  options.areaCount = 4;
  options.seed = 1;
  return itinerix::generateGridMap(options);
}

// The named hostile map; false when there is none of that name.
bool hostileMap(const std::string& name, ZUV::TimedAreaInfo& map) {
  for (itinerix::fuzz::HostileMap& hostile : itinerix::fuzz::hostileMaps()) {
    if (hostile.name == name) {
      map = hostile.reply;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 3 ? argv[2] : "";
  ZUV::TimedAreaInfo map = gridMap();
  if ((mode != "serve" && mode != "hang" && mode != "stall") || argc > 4 ||
      (argc == 4 && !hostileMap(argv[3], map))) {
    std::cerr << "usage: FaultMapServer <port> serve|hang|stall [<hostile map name>]\n";
    return 2;
  }
  const std::string endPoint = std::string("giop:tcp:127.0.0.1:") + argv[1];
  // Hostile maps reach several MB; the default limit is 2 MB.
  const char* orbOptions[][2] = {
      {"endPoint", endPoint.c_str()}, {"giopMaxMsgSize", "67108864"}, {nullptr, nullptr}};
  int orbArgc = 1;
  CORBA::ORB_var orb = CORBA::ORB_init(orbArgc, argv, "omniORB4", orbOptions);
  CORBA::Object_var rootObject = orb->resolve_initial_references("RootPOA");
  PortableServer::POA_var root = PortableServer::POA::_narrow(rootObject);
  PortableServer::POAManager_var manager = root->the_POAManager();

  // Same port, same POA name, same object id: the same reference after a
  // restart.
  CORBA::PolicyList policies;
  policies.length(2);
  policies[0] = root->create_lifespan_policy(PortableServer::PERSISTENT);
  policies[1] = root->create_id_assignment_policy(PortableServer::USER_ID);
  PortableServer::POA_var poa = root->create_POA("maps", manager, policies);
  for (CORBA::ULong i = 0; i < policies.length(); ++i) policies[i]->destroy();

  FaultAreaService service(std::move(map), mode == "serve"  ? Mode::Serve
                                           : mode == "hang" ? Mode::Hang
                                                            : Mode::Stall);
  PortableServer::ObjectId_var id = PortableServer::string_to_ObjectId("AreaInfoService");
  poa->activate_object_with_id(id, &service);
  manager->activate();
  CORBA::Object_var reference = poa->id_to_reference(id);
  CORBA::String_var ior = orb->object_to_string(reference);
  std::cout << "IOR: " << ior.in() << std::endl;
  orb->run();
  return 0;
}
