// End-to-end planning time through the ORB: a goal sample written on a peer
// OutPort (the start already delivered) until the path sample arrives on a
// peer InPort, with ItinerixComp (shipped rtc.conf, execution context at
// 1000 Hz) and AreaMapServerComp in processes of their own on 127.0.0.1.
// Also the getAreaInfo call alone, made from this process. Prints one
// Markdown table row per map size.
//
//   e2e_bench [--samples N]   (default 200 at 1,000 areas, 30 at 100,000)
#include <omniORB4/CORBA.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchMaps.h"
#include "LatencyStats.h"
#include "MapFile.h"
#include "PeerManager.h"
#include "PlanningRig.h"
#include "ZUV.hh"

namespace {

using namespace itinerix;
using Clock = std::chrono::steady_clock;

constexpr int kRateHz = 1000;
const e2e::Seconds kCycleBound(30);

struct SizeRun {
  int areas;
  int samples;
};

struct SizeResult {
  double replyMB = 0;
  e2e::LatencyStats endToEnd;
  e2e::LatencyStats fetch;
  CORBA::ULong pathPoses = 0;
  int samples = 0;
};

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

SizeResult runSize(RTC::Manager& manager, const SizeRun& run) {
  e2e::TempDir dir;
  const ZUV::TimedAreaInfo& map = bench::gridReply(run.areas);
  e2e::RigSettings settings;
  settings.mapFile = dir.path() + "/grid-" + std::to_string(run.areas) + ".json";
  writeMapFile(settings.mapFile, map);
  settings.itinerixOverrides = {"exec_cxt.periodic.rate: " + std::to_string(kRateHz)};
  e2e::PlanningRig rig(manager, dir, settings);

  SizeResult result;
  result.replyMB = replyMegabytes(map);
  const Vec2 start = bench::firstCellCentre(map);
  const Vec2 goal = bench::lastCellCentre(map);
  if (!rig.peer().sendStart({start.x, start.y, 0}))
    throw std::runtime_error("the start was not delivered");
  for (int warmUp = 0; warmUp < 3; ++warmUp) planOnce(rig, goal);

  std::vector<double> endToEnd;
  for (int k = 0; k < run.samples; ++k) {
    const Cycle cycle = planOnce(rig, goal);
    endToEnd.push_back(cycle.milliseconds);
    result.pathPoses = cycle.pathPoses;
  }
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
  return result;
}

std::string ms(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value < 10 ? "%.2f ms" : "%.1f ms", value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<SizeRun> runs = {{1000, 200}, {100000, 30}};
  if (argc == 3 && std::string(argv[1]) == "--samples") {
    char* end = nullptr;
    const long samples = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || samples <= 0 || samples > 100000) {
      std::cerr << "e2e_bench: --samples wants a count from 1 to 100000, got \"" << argv[2]
                << "\"\n";
      return 2;
    }
    for (SizeRun& run : runs) run.samples = static_cast<int>(samples);
  } else if (argc != 1) {
    std::cerr << "usage: e2e_bench [--samples N]\n";
    return 2;
  }
  try {
    RTC::Manager& manager = e2e::startPeerManager();
    std::cout << "| areas | reply | samples | goal to path, median | p90 | getAreaInfo alone, "
                 "median | p90 | path poses |\n"
                 "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const SizeRun& run : runs) {
      const SizeResult r = runSize(manager, run);
      char reply[32];
      std::snprintf(reply, sizeof reply, "%.2f MB", r.replyMB);
      std::cout << "| " << run.areas << " | " << reply << " | " << r.samples << " | "
                << ms(r.endToEnd.median) << " | " << ms(r.endToEnd.p90) << " | "
                << ms(r.fetch.median) << " | " << ms(r.fetch.p90) << " | " << r.pathPoses << " |"
                << std::endl;
    }
    manager.shutdown();
  } catch (const std::exception& e) {
    std::cerr << "e2e_bench: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
