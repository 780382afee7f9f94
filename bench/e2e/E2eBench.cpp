// End-to-end planning time through the ORB: a goal sample written on a peer
// OutPort (the start already delivered) until the path sample arrives on a
// peer InPort, with ItinerixComp (shipped rtc.conf, execution context at
// 1000 Hz) and AreaMapServerComp in processes of their own on 127.0.0.1.
// Also the getAreaInfo call alone, made from this process, the minor page
// faults of ItinerixComp per cycle, and the stages of one cycle timed in
// this process on the same reply (conversion, index, search, path; the
// rest of the end-to-end median is publishing and waking up). Prints two
// Markdown tables, one row per map size.
//
//   e2e_bench [--samples N] [--areas N] [--tls]
//   (default 200 samples at 1,000 areas and 30 at 100,000; --areas runs one size;
//   --tls: this process and both components in TLS mode, certificates of a CA
//   made at start; bench/run runs it after the plain one and prints the ratio)
#include <omniORB4/CORBA.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchMaps.h"
#include "LatencyStats.h"
#include "component/AreaReplyReader.h"
#include "component/PlannerCache.h"
#include "path/BordersOfRoute.h"
#include "path/BuildPath.h"
#include "path/DropStraightWaypoints.h"
#include "path/PathMessage.h"
#include "path/PlaceWaypoints.h"
#include "planner/RoutePlanner.h"
#include "MapFile.h"
#include "PeerManager.h"
#include "PlanningRig.h"
#include "ZUV.hh"
#include "support/TestCertificates.h"

namespace {

using namespace itinerix;
using Clock = std::chrono::steady_clock;

constexpr int kRateHz = 1000;
const e2e::Seconds kCycleBound(30);

struct SizeRun {
  int areas;
  int samples;
};

// Medians of the stages of one cycle, in milliseconds.
struct Stages {
  double read = 0;    // getAreaInfo read against the kept planner's areas, unchanged
  double search = 0;
  double path = 0;
  double convert = 0;  // the reply read from its encoding into areas, nothing kept
  double index = 0;
};

struct SizeResult {
  double replyMB = 0;
  e2e::LatencyStats endToEnd;
  e2e::LatencyStats fetch;
  CORBA::ULong pathPoses = 0;
  int samples = 0;
  double faultsPerCycle = 0;
  Stages stages;
};

// Minor faults of a process so far (/proc/<pid>/stat, field 10).
double minorFaults(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name may hold spaces: count the fields after its ')'.
  std::size_t at = text.rfind(')');
  for (int field = 2; field < 10 && at != std::string::npos; ++field) at = text.find(' ', at + 1);
  if (at == std::string::npos) throw std::runtime_error("cannot read the faults of a process");
  return std::strtod(text.c_str() + at + 1, nullptr);
}

double medianMilliseconds(int runs, const std::function<void()>& stage) {
  std::vector<double> times;
  for (int k = 0; k < runs; ++k) {
    const Clock::time_point begin = Clock::now();
    stage();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
  }
  return e2e::summarise(times).median;
}

// The cycle's stages as the component runs them, on the map the server
// sends: the reply read against the kept planner (the map unchanged), the
// search and the path; and what a changed map costs instead of the read.
Stages timeStages(ZUV::AreaInfoService_ptr service, const ZUV::TimedAreaInfo& map, Vec2 start,
                  Vec2 goal, int runs) {
  Stages stages;
  cdrMemoryStream encoded;
  map >>= encoded;
  AreaReplyReader reader;
  std::vector<Area> areas;
  stages.convert = medianMilliseconds(runs, [&] {
    PlannerCache none;
    encoded.rewindInputPtr();
    if (!reader.read(encoded, none, areas)) throw std::runtime_error("no areas were read");
  });
  PlannerCache cache;
  stages.index = medianMilliseconds(runs, [&] {
    cache.replace(areas, bench::kVelocity, bench::kConstB);
  });
  stages.read = medianMilliseconds(runs, [&] {
    std::vector<Area> changed;
    if (reader.fetch(service, cache, changed)) throw std::runtime_error("the map differs");
  });
  const RoutePlanner& planner = cache.keptFor(bench::kVelocity, bench::kConstB);
  std::vector<Area> route;
  stages.search = medianMilliseconds(runs, [&] { route = planner.searchRoute(start, goal); });
  stages.path = medianMilliseconds(runs, [&] {
    const std::vector<Vec2> waypoints = dropStraightWaypoints(
        placeWaypoints(bordersOfRoute(route), start, goal, bench::kSafetyRadius));
    const VEQ::TimedPoseVel2DSeq message =
        pathMessage(buildPath(waypoints, bench::kVelocity, 0));
    if (message.data.length() == 0) throw std::runtime_error("the stages planned no path");
  });
  return stages;
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The reply's body as the ORB marshals it.
double replyMegabytes(const ZUV::TimedAreaInfo& map) {
  cdrMemoryStream stream;
  map >>= stream;
  return static_cast<double>(stream.bufSize()) / 1e6;
}

struct Cycle {
  double milliseconds;
  CORBA::ULong pathPoses;
};

// One goal to the planned path; the status that follows must be a success.
Cycle planOnce(e2e::PlanningRig& rig, Vec2 goal) {
  const Clock::time_point start = Clock::now();
  if (!rig.peer().sendGoals({{goal.x, goal.y, 0}}))
    throw std::runtime_error("the goal was not delivered");
  if (!rig.waitForPath(kCycleBound)) throw std::runtime_error("no path arrived:\n" + rig.logs());
  const Cycle cycle{millisecondsSince(start), rig.peer().takeNewestPath().data.length()};
  const std::string status = rig.waitForStatus(kCycleBound);
  if (status != "Itinerix:SUCCESS") {
    throw std::runtime_error("status \"" + status + "\" instead of a success:\n" + rig.logs());
  }
  return cycle;
}

// TLS mode's certificates, made once per run; empty settings in plain mode.
struct Transport {
  std::unique_ptr<e2e::TempDir> dir;
  std::unique_ptr<test::TestCertificates> ca;
  std::vector<std::string> peer, itinerix, mapServer;
};

Transport makeTransport(bool tls) {
  Transport transport;
  if (!tls) return transport;
  transport.dir = std::make_unique<e2e::TempDir>();
  transport.ca = std::make_unique<test::TestCertificates>(transport.dir->path(), "e2e");
  transport.peer = transport.ca->settings(transport.ca->issue("e2e_bench"));
  transport.itinerix = transport.ca->settings(transport.ca->issue("ItinerixComp"));
  transport.mapServer = transport.ca->settings(transport.ca->issue("AreaMapServerComp"));
  return transport;
}

SizeResult runSize(RTC::Manager& manager, const SizeRun& run, const Transport& transport) {
  e2e::TempDir dir;
  const ZUV::TimedAreaInfo& map = bench::gridReply(run.areas);
  e2e::RigSettings settings;
  settings.mapFile = dir.path() + "/grid-" + std::to_string(run.areas) + ".json";
  writeMapFile(settings.mapFile, map);
  settings.itinerixOverrides = {"exec_cxt.periodic.rate: " + std::to_string(kRateHz)};
  settings.itinerixOverrides.insert(settings.itinerixOverrides.end(), transport.itinerix.begin(),
                                    transport.itinerix.end());
  settings.mapServerOverrides = transport.mapServer;
  e2e::PlanningRig rig(manager, dir, settings);

  SizeResult result;
  result.replyMB = replyMegabytes(map);
  const Vec2 start = bench::firstCellCentre(map);
  const Vec2 goal = bench::lastCellCentre(map);
  if (!rig.peer().sendStart({start.x, start.y, 0}))
    throw std::runtime_error("the start was not delivered");
  for (int warmUp = 0; warmUp < 3; ++warmUp) planOnce(rig, goal);

  std::vector<double> endToEnd;
  const pid_t itinerix = rig.itinerix().process().pid();
  const double faultsBefore = minorFaults(itinerix);
  for (int k = 0; k < run.samples; ++k) {
    const Cycle cycle = planOnce(rig, goal);
    endToEnd.push_back(cycle.milliseconds);
    result.pathPoses = cycle.pathPoses;
  }
  result.faultsPerCycle = (minorFaults(itinerix) - faultsBefore) / run.samples;
  result.endToEnd = e2e::summarise(endToEnd);
  result.samples = run.samples;

  ZUV::AreaInfoService_var service = ZUV::AreaInfoService::_narrow(rig.areaInfoService());
  std::vector<double> fetch;
  for (int k = 0; k < run.samples; ++k) {
    const Clock::time_point begin = Clock::now();
    ZUV::TimedAreaInfo_var reply = service->getAreaInfo();
    fetch.push_back(millisecondsSince(begin));
    if (reply->data.length() != map.data.length())
      throw std::runtime_error("the served map differs");
  }
  result.fetch = e2e::summarise(fetch);
  result.stages = timeStages(service.in(), map, start, goal, std::min(run.samples, 10));
  return result;
}

std::string ms(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value < 10 ? "%.2f ms" : "%.1f ms", value);
  return text;
}

bool countArgument(const char* flag, const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  if (*text != '\0' && *end == '\0' && value > 0 && value <= 1000000) return true;
  std::cerr << "e2e_bench: " << flag << " wants a count from 1 to 1000000, got \"" << text
            << "\"\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<SizeRun> runs = {{1000, 200}, {100000, 30}};
  long samples = 0;
  long areas = 0;
  bool tls = false;
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--tls") {
      tls = true;
      --i;
      continue;
    }
    if (i + 1 >= argc || (flag != "--samples" && flag != "--areas")) {
      std::cerr << "usage: e2e_bench [--samples N] [--areas N] [--tls]\n";
      return 2;
    }
    if (!countArgument(argv[i], argv[i + 1], flag == "--samples" ? samples : areas)) return 2;
  }
  if (areas > 0) runs = {{static_cast<int>(areas), 30}};
  if (samples > 0) {
    for (SizeRun& run : runs) run.samples = static_cast<int>(samples);
  }
  try {
    const Transport transport = makeTransport(tls);
    RTC::Manager& manager = e2e::startPeerManager("", transport.peer);
    std::vector<SizeResult> results;
    std::cout << "| areas | reply | samples | goal to path, median | p90 | getAreaInfo alone, "
                 "median | p90 | path poses | ItinerixComp faults per cycle |\n"
                 "|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const SizeRun& run : runs) {
      const SizeResult r = runSize(manager, run, transport);
      results.push_back(r);
      char reply[32];
      std::snprintf(reply, sizeof reply, "%.2f MB", r.replyMB);
      std::cout << "| " << run.areas << " | " << reply << " | " << r.samples << " | "
                << ms(r.endToEnd.median) << " | " << ms(r.endToEnd.p90) << " | "
                << ms(r.fetch.median) << " | " << ms(r.fetch.p90) << " | " << r.pathPoses << " | "
                << static_cast<long>(r.faultsPerCycle + 0.5) << " |" << std::endl;
    }
    std::cout << "\nStages of one cycle (medians, run in this process on the served map). "
                 "The map is the same in every cycle, so the component reads the reply "
                 "against its kept planner's areas (read) and plans on that planner; a changed "
                 "map costs convert and index instead of read. The rest is the end-to-end "
                 "median less read, search and path:\n\n"
                 "| areas | read | search | path | publish and the rest | convert | index |\n"
                 "|---:|---:|---:|---:|---:|---:|---:|\n";
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const SizeResult& r = results[i];
      const Stages& st = r.stages;
      const double rest = r.endToEnd.median - st.read - st.search - st.path;
      std::cout << "| " << runs[i].areas << " | " << ms(st.read) << " | " << ms(st.search)
                << " | " << ms(st.path) << " | " << ms(rest) << " | " << ms(st.convert) << " | "
                << ms(st.index) << " |" << std::endl;
    }
    manager.shutdown();
  } catch (const std::exception& e) {
    std::cerr << "e2e_bench: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
