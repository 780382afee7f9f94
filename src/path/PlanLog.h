#ifndef ITINERIX_PATH_PLANLOG_H
#define ITINERIX_PATH_PLANLOG_H

#include <ostream>
#include <vector>

#include "geometry/Vec2.h"

namespace itinerix {

// Status texts published on "message".
constexpr const char* kStatusSuccess = "Itinerix:SUCCESS";
constexpr const char* kStatusFailed = "Itinerix:FAILED";

// Log texts of a planning cycle, written with the stream's own formatting
// (default: six significant digits).
void writePlanStart(std::ostream& os, Vec2 start, Vec2 goal);
// Count of interior waypoints (size - 2; the list holds start and goal), the
// listing of all points and an empty line, flushed where the line ends.
void writeWaypoints(std::ostream& os, const std::vector<Vec2>& waypoints);
void writeOutOfArea(std::ostream& os);
void writeNoPath(std::ostream& os);
// The two lines around the status of the stop case (empty goal list).
void writeStopCount(std::ostream& os);
void writeStopDone(std::ostream& os);

}  // namespace itinerix

#endif  // ITINERIX_PATH_PLANLOG_H
