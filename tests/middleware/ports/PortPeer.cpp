// The other process of the two-process port tests and benchmarks. It prints
// "<port> <IOR>" for each of its ports, then "READY", and echoes every
// sample an InPort receives on the OutPort of the same type. A TimedString
// "call" is answered with "areas <first id>" from the AreaInfoService its
// consumer port is connected to ("no service" otherwise). It ends when its
// standard input closes. With --spin it polls without pausing (benchmarks);
// with --repository-ids its data ports advertise repository ids, as the
// ports of OpenRTM-aist 1.1 and later do.
// clang-format off
#include "VEQ.hh"
#include <rtm/CorbaPort.h>
#include <rtm/InPort.h>
#include <rtm/OutPort.h>
// clang-format on

#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "AreaInfoServant.h"
#include "common/Orb.h"
#include "support/RawOrbTls.h"

namespace {

template <class T>
struct Echo {
  T value{};
  RTC::InPort<T> in;
  RTC::OutPort<T> out;
  Echo(const char* inName, const char* outName) : in(inName, value), out(outName, value) {}

  void publish(coil::Properties& props) {
    for (RTC::PortBase* port :
         {static_cast<RTC::PortBase*>(&in), static_cast<RTC::PortBase*>(&out)}) {
      port->setOwner(RTC::RTObject::_nil(), "Peer0");
    }
    in.init(props);
    out.init(props);
    print(in);
    print(out);
  }
  static void print(RTC::PortBase& port) {
    CORBA::String_var ior = RTC::detail::orb()->object_to_string(port.getPortRef());
    std::cout << port.getName() << ' ' << ior.in() << '\n';
  }
  // Echoes what arrived; true when there was something.
  bool pump() {
    bool any = false;
    while (!in.isEmpty() && in.read()) {
      out.write();
      any = true;
    }
    return any;
  }
  void shutdown() {
    in.shutdownPort();
    out.shutdownPort();
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string endpoint = itinerix::test::prepareOrbTransport(argc, argv);
  char endpointOption[] = "-ORBendPoint";
  int orbArgc = 3;
  char* orbArgv[] = {argv[0], endpointOption, &endpoint[0], nullptr};
  bool spin = false;
  coil::Properties props;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--spin") == 0) spin = true;
    if (std::strcmp(argv[i], "--repository-ids") == 0)
      props.setProperty("dataport.data_type_style", "repository_id");
  }
  CORBA::ORB_var orb = CORBA::ORB_init(orbArgc, orbArgv);
  CORBA::Object_var root = orb->resolve_initial_references("RootPOA");
  PortableServer::POA_var poa = PortableServer::POA::_narrow(root);
  PortableServer::POAManager_var manager = poa->the_POAManager();
  manager->activate();
  RTC::detail::setOrb(orb, poa);
  {
    Echo<RTC::TimedString> text("textIn", "textOut");
    Echo<VEQ::TimedPose2D> pose("poseIn", "poseOut");
    Echo<VEQ::TimedPose2DSeq> goal("goalIn", "goalOut");
    Echo<VEQ::TimedPoseVel2DSeq> path("pathIn", "pathOut");
    Echo<RTC::TimedDoubleSeq> doubles("doublesIn", "doublesOut");
    text.publish(props);
    pose.publish(props);
    goal.publish(props);
    path.publish(props);
    doubles.publish(props);

    porttest::AreaInfoServant servant(70);
    RTC::CorbaPort service("service");
    RTC::CorbaPort client("client");
    RTC::CorbaConsumer<ZUV::AreaInfoService> consumer;
    service.setOwner(RTC::RTObject::_nil(), "Peer0");
    client.setOwner(RTC::RTObject::_nil(), "Peer0");
    service.registerProvider("AreaInfoService", "ZUV::AreaInfoService", servant);
    client.registerConsumer("AreaInfoService", "ZUV::AreaInfoService", consumer);
    service.init(props);
    client.init(props);
    service.activateInterfaces();
    Echo<RTC::TimedString>::print(service);
    Echo<RTC::TimedString>::print(client);
    std::cout << "READY" << std::endl;

    std::atomic<bool> running{true};
    std::thread stdinWatch([&] {
      std::string line;
      while (std::getline(std::cin, line)) {
      }
      running = false;
    });
    while (running) {
      // Every echo pumps, whichever had a sample.
      bool any = pose.pump();
      any = goal.pump() || any;
      any = path.pump() || any;
      any = doubles.pump() || any;
      while (!text.in.isEmpty() && text.in.read()) {
        any = true;
        if (std::strcmp(text.value.data.in(), "call") == 0) {
          std::string answer = "no service";
          try {
            if (!CORBA::is_nil(consumer.getObject())) {
              ZUV::TimedAreaInfo_var info = consumer->getAreaInfo();
              answer = "areas " + std::to_string(info->data.length() ? info->data[0].id : -1);
            }
          } catch (const CORBA::Exception& e) {
            answer = std::string("failed ") + e._name();
          }
          text.value.data = answer.c_str();
        }
        text.out.write();
      }
      if (!any && !spin) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    stdinWatch.join();
    client.shutdownPort();
    service.shutdownPort();
    text.shutdown();
    pose.shutdown();
    goal.shutdown();
    path.shutdown();
    doubles.shutdown();
  }
  RTC::detail::clearOrb();
  orb->destroy();
  return 0;
}
