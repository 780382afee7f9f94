/*
 * Writes the log texts of a planning cycle to the caller's stream: the start line, then the
 * waypoint listing or the reason for having none, with separate lines for the stop case.
 */
#include "path/PlanLog.h"

namespace itinerix {

void writePlanStart(std::ostream& os, Vec2 start, Vec2 goal) {
  os << "Compute Global Path from ( " << start.x << ", " << start.y << " ) to ( " << goal.x << ", "
     << goal.y << " ).\n";
}

void writeWaypoints(std::ostream& os, const std::vector<Vec2>& waypoints) {
  // The list must hold at least two points, since the unsigned subtraction wraps below that; five
  // points print 3.
  os << "Number of Generated waypoints = " << static_cast<unsigned long>(waypoints.size() - 2)
     << std::endl;
  os << "route:\n";
  for (const Vec2& point : waypoints) {
    os << "( " << point.x << ", " << point.y << " )\n";
  }
  os << std::endl;
}

void writeOutOfArea(std::ostream& os) {
  os << "Generated no waypoints (Coordinate is out of area)\n";
}

void writeNoPath(std::ostream& os) { os << "Generated no waypoints (no path)\n"; }

void writeStopCount(std::ostream& os) { os << "Number of Generated waypoints = 0\n"; }

void writeStopDone(std::ostream& os) { os << "An empty path was output to stop the robot.\n"; }

}  // namespace itinerix
