/*
 * Writes a planning result as text for people or as one JSON object for programs, and names the
 * end points that no area holds. The text stops after the status when nothing was planned, while
 * the JSON has the same keys for every status. Numbers in the JSON all pass through one helper, so
 * their format is set in one place.
 */
#include "PlanOutput.h"

#include <sstream>
#include <string>

#include "MapFile.h"

namespace itinerix {
namespace {

std::string number(double value) {
  return formatMapNumber(value);
}

std::string point(Vec2 p) {
  return "[" + number(p.x) + ", " + number(p.y) + "]";
}

// Writes one member of the outer object, with one item per line and [] for an empty list. JSON
// allows no trailing comma, so the caller marks the final member with last.
template <typename Item, typename Format>
void writeList(std::ostream& os, const char* key, const std::vector<Item>& items, Format format, bool last = false) {
  os << "  \"" << key << "\": [";
  for (std::size_t i = 0; i < items.size(); ++i) {
    os << (i == 0 ? "\n    " : ",\n    ") << format(items[i]);
  }
  os << (items.empty() ? "]" : "\n  ]") << (last ? "\n" : ",\n");
}

}  // namespace

std::string outsideEveryArea(const RoutePlanner& planner, Vec2 start, Vec2 goal) {
  std::ostringstream outside;
  if (planner.getAreaId(start) == kNoArea)
    outside << "the start ( " << start.x << ", " << start.y << " )";
  if (planner.getAreaId(goal) == kNoArea) {
    // A write position above 0 means the start was named, so " and " is needed.
    outside << (outside.tellp() > 0 ? " and " : "") << "the goal ( " << goal.x << ", " << goal.y
            << " )";
  }
  return outside.str();
}

void writePlanText(std::ostream& os, const PlanResult& result, const std::string& outside) {
  os << "status: " << result.status << "\n";
  if (result.status == PlanStatus::OutOfArea && !outside.empty()) {
    os << "outside every area: " << outside << "\n";
  }
  if (result.status != PlanStatus::Planned) {
    return;
  }
  os << "route:";
  for (const Area& area : result.route) {
    os << " " << area.getId();
  }
  // Reached only when planned, where an empty route is a valid result.
  os << (result.route.empty() ? " (start and goal share one area)\n" : "\n");
  os << "path:\n";
  for (const PathPose& pose : result.path) {
    os << "  ( " << pose.x << ", " << pose.y << " ) heading " << pose.heading << " velocity ( " << pose.vx << ", "
       << pose.vy << ", " << pose.va << " )\n";
  }
}

void writePlanJson(std::ostream& os, const PlanOptions& options, const PlanResult& result) {
  os << "{\n  \"status\": \"" << toString(result.status) << "\",\n";
  os << "  \"start\": " << point(options.start) << ",\n";
  os << "  \"goal\": " << point(options.goal) << ",\n";
  os << "  \"goalHeading\": " << number(options.goalHeading) << ",\n";
  os << "  \"safetyRadius\": " << number(options.safetyRadius) << ", \"velocity\": " << number(options.velocity)
     << ", \"constB\": " << number(options.constB) << ",\n";
  // Ids only, on one line; items after the first bring their own comma, so an empty route gives
  // [].
  os << "  \"route\": [";
  for (std::size_t i = 0; i < result.route.size(); ++i) {
    os << (i == 0 ? "" : ", ") << result.route[i].getId();
  }
  os << "],\n";
  writeList(os, "borders", result.borders, [](const Line2& border) {
    return "{\"base\": " + point(border.base) + ", \"direction\": " + point(border.direction) + "}";
  });
  writeList(os, "waypoints", result.waypoints, [](Vec2 p) { return point(p); });
  // Must stay the final member: last drops the comma before the closing brace.
  writeList(
      os, "path", result.path,
      [](const PathPose& pose) {
        return "{\"x\": " + number(pose.x) + ", \"y\": " + number(pose.y) + ", \"heading\": " + number(pose.heading) +
               ", \"vx\": " + number(pose.vx) + ", \"vy\": " + number(pose.vy) + ", \"va\": " + number(pose.va) + "}";
      },
      true);
  os << "}\n";
}

}  // namespace itinerix
