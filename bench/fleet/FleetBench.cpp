// A fleet on one map server: AreaMapServerComp (shipped mapserver.conf) in
// its own process serves a generated map; N clients of this process call
// getAreaInfo at the same moment, each on its own connection. For N = 1,
// 16 and 64: the time until every call is answered, the server's peak
// resident memory during the calls and its resident memory idle, against
// the reply size. Prints one Markdown table row per N.
//
//   fleet_bench [--areas N]   (default 100,000)
#include <rtm/CORBA_RTCUtil.h>
#include <rtm/CORBA_SeqUtil.h>
#include <rtm/NVUtil.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchMaps.h"
#include "ComponentProcess.h"
#include "MapFile.h"
#include "PeerManager.h"
#include "PlanningRig.h"
#include "ZUV.hh"

namespace {

using namespace itinerix;
using Clock = std::chrono::steady_clock;

const e2e::Seconds kStartBound(120);

// A field of /proc/<pid>/status in MB ("VmRSS", "VmHWM").
double statusMegabytes(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size() + 1, field + ":") == 0) {
      return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
    }
  }
  throw std::runtime_error("no " + field + " for process " + std::to_string(pid));
}

// From now on VmHWM is the peak since this call.
void resetPeak(pid_t pid) {
  std::ofstream clear("/proc/" + std::to_string(pid) + "/clear_refs");
  clear << "5" << std::endl;
  if (!clear) throw std::runtime_error("cannot reset the peak memory of the map server");
}

// The provider's object, from a connection of its port alone, as a
// consumer would get it.
ZUV::AreaInfoService_ptr serviceOf(CORBA::ORB_ptr orb, RTC::PortService_ptr port) {
  RTC::ConnectorProfile profile;
  profile.name = CORBA::string_dup("fleet");
  profile.connector_id = CORBA::string_dup("");
  profile.ports.length(1);
  profile.ports[0] = RTC::PortService::_duplicate(port);
  CORBA_SeqUtil::push_back(profile.properties, NVUtil::newNV("port.port_type", "CorbaPort"));
  if (port->connect(profile) != RTC::RTC_OK) throw std::runtime_error("connect refused");
  const std::string ior =
      NVUtil::toString(profile.properties, "port.ZUV::AreaInfoService.AreaInfoService");
  CORBA::Object_var object = orb->string_to_object(ior.c_str());
  return ZUV::AreaInfoService::_narrow(object);
}

struct FleetRun {
  double seconds = 0;
  int answered = 0;
};

// N calls released together; each thread's call opens its own connection.
FleetRun callTogether(ZUV::AreaInfoService_ptr service, int clients, CORBA::ULong areas) {
  std::mutex mutex;
  std::condition_variable go;
  bool started = false;
  std::atomic<int> answered{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&] {
      {
        std::unique_lock<std::mutex> lock(mutex);
        go.wait(lock, [&] { return started; });
      }
      try {
        ZUV::TimedAreaInfo_var reply = service->getAreaInfo();
        if (reply->data.length() == areas) ++answered;
      } catch (const CORBA::Exception& e) {
        std::cerr << "fleet_bench: a call failed: " << e._name() << std::endl;
      }
    });
  }
  const Clock::time_point begin = Clock::now();
  {
    std::lock_guard<std::mutex> lock(mutex);
    started = true;
  }
  go.notify_all();
  for (std::thread& thread : threads) thread.join();
  FleetRun run;
  run.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  run.answered = answered;
  return run;
}

double replyMegabytes(const ZUV::TimedAreaInfo& map) {
  cdrCountingStream counter(nullptr, nullptr);
  map >>= counter;
  return static_cast<double>(counter.total()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  int areas = 100000;
  if (argc == 3 && std::string(argv[1]) == "--areas") {
    areas = std::atoi(argv[2]);
    if (areas <= 0) {
      std::cerr << "fleet_bench: --areas wants a positive count\n";
      return 2;
    }
  } else if (argc != 1) {
    std::cerr << "usage: fleet_bench [--areas N]\n";
    return 2;
  }
  try {
    // Up to 64 calls at once need 64 connections to the one server.
    RTC::Manager& manager = e2e::startPeerManager("-ORBmaxGIOPConnectionPerServer 128");
    e2e::TempDir dir;
    const ZUV::TimedAreaInfo& map = bench::gridReply(areas);
    const std::string mapFile = dir.path() + "/fleet.json";
    writeMapFile(mapFile, map);
    e2e::ComponentProcess server(
        manager.theORB(),
        e2e::ComponentLaunch{e2e::areaMapServerPath(),
                             e2e::mapServerConf(),
                             {"MapServer.AreaMapServer.conf.default.map_file: " + mapFile,
                              "MapServer.AreaMapServer.conf.default.reload_interval: 0"},
                             dir.path() + "/mapserver.log"},
        kStartBound);
    if (!server.process().waitForLog("AreaMapServer: serving", kStartBound)) {
      throw std::runtime_error("the map server does not serve:\n" + server.process().log());
    }
    ZUV::AreaInfoService_var service =
        serviceOf(manager.theORB(), server.port("AreaInfoService").in());
    const pid_t pid = server.process().pid();
    const double reply = replyMegabytes(map);
    // One call first, so that the idle figure is that of a server that has
    // served.
    callTogether(service.in(), 1, map.data.length());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double idle = statusMegabytes(pid, "VmRSS");

    std::cout << "| clients | served all in | server peak | peak - idle | per reply size | "
                 "answered |\n|---:|---:|---:|---:|---:|---:|\n";
    for (int clients : {1, 16, 64}) {
      resetPeak(pid);
      const FleetRun run = callTogether(service.in(), clients, map.data.length());
      const double peak = statusMegabytes(pid, "VmHWM");
      char row[256];
      std::snprintf(row, sizeof row, "| %d | %.2f s | %.0f MB | %.0f MB | %.2fx | %d |", clients,
                    run.seconds, peak, peak - idle, (peak - idle) / reply, run.answered);
      std::cout << row << std::endl;
    }
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "\nareas %d  reply %.1f MB  server idle %.0f MB (%.2fx the reply)", areas,
                  reply, idle, idle / reply);
    std::cout << summary << std::endl;
    server.process().stop(e2e::Seconds(10));
    manager.shutdown();
  } catch (const std::exception& e) {
    std::cerr << "fleet_bench: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
