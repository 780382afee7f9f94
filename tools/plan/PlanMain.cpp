// itinerix-plan: one planning run of the component on a map file.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "MapFile.h"
#include "MapWarnings.h"
#include "PlanOptions.h"
#include "PlanOutput.h"
#include "PlanSvg.h"
#include "component/AreasFromReply.h"
#include "path/PlanRoute.h"
#include "planner/RoutePlanner.h"

namespace {

// Exit statuses named in kPlanUsage; kBadInput also covers a picture that cannot be opened or
// written.
constexpr int kPlanned = 0;
constexpr int kNotPlanned = 1;
constexpr int kBadInput = 2;

// "maps/hall.json" gives "hall.json"; a path without a slash comes back whole.
std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace itinerix;
  PlanOptions options;
  try {
    options = parsePlanOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "itinerix-plan: " << e.what() << "\n(see itinerix-plan --help)\n";
    return kBadInput;
  }
  if (options.help) {
    std::cout << kPlanUsage;
    return kPlanned;
  }
  ZUV::TimedAreaInfo map;
  try {
    map = loadMapFile(options.mapPath);
  } catch (const MapFileError& e) {
    std::cerr << "itinerix-plan: " << e.what() << "\n";
    return kBadInput;
  }
  // Opened before planning so that a bad path fails before any log line.
  std::ofstream svg;
  // An old picture is emptied here, before planning; the new one is written whatever the status.
  if (!options.svgPath.empty()) {
    svg.open(options.svgPath, std::ios::binary | std::ios::trunc);
    if (!svg) {
      std::cerr << "itinerix-plan: " << options.svgPath << ": cannot open for writing\n";
      return kBadInput;
    }
  }
  if (options.warnings) {
    for (const std::string& warning : mapWarnings(map)) {
      std::cerr << "warning: " << warning << "\n";
    }
  }

  const RoutePlanner planner(areasFromReply(map), options.velocity, options.constB);
  const PlanResult result =
      planRoute(planner, options.start, options.goal, options.goalHeading, options.safetyRadius, options.velocity);
  // The log goes to standard error, which leaves standard output to the result alone, so that the
  // --json output can be parsed as it is.
  writePlanLog(std::cerr, options.start, options.goal, result);
  if (options.json) {
    writePlanJson(std::cout, options, result);
  } else {
    writePlanText(std::cout, result, outsideEveryArea(planner, options.start, options.goal));
  }
  if (svg.is_open()) {
    // Drawn whatever the status, from the planner's own areas rather than the map reply.
    writePlanSvg(svg, baseName(options.mapPath), planner.areas(), options, result);
    // Write errors may surface only when the buffer is emptied; without the flush a full disk
    // could still end in status 0. The result is already on standard output by then.
    svg.flush();
    if (!svg) {
      std::cerr << "itinerix-plan: " << options.svgPath << ": cannot write\n";
      return kBadInput;
    }
  }
  return result.status == PlanStatus::Planned ? kPlanned : kNotPlanned;
}
