/*
 * Builds GeoJSON text by joining strings, with no check of what goes in; ring text from
 * rectangleRing still needs an outer pair of brackets before polygonFeature can take it.
 */
#include "FloorPlanCases.h"

#include <sstream>

namespace itinerix::test {

// Several features must arrive already joined with commas; an empty string gives an empty feature
// list.
std::string collection(const std::string& features) {
  return R"({"type": "FeatureCollection", "features": [)" + features + "]}";
}

std::string polygonFeature(const std::string& rings, const std::string& properties) {
  return R"({"type": "Feature", "properties": )" + properties +
         R"(, "geometry": {"type": "Polygon", "coordinates": )" + rings + "}}";
}

// The first corner is written again at the end to close the ring, so (0, 0, 4, 4) gives five
// positions.
std::string rectangleRing(double x0, double y0, double x1, double y1) {
  std::ostringstream ring;
  ring << "[[" << x0 << ", " << y0 << "], [" << x1 << ", " << y0 << "], [" << x1 << ", " << y1
       << "], [" << x0 << ", " << y1 << "], [" << x0 << ", " << y0 << "]]";
  return ring.str();
}

std::string doorFeature(double x0, double y0, double x1, double y1) {
  std::ostringstream door;
  door
      << R"({"type": "Feature", "properties": {"door": true}, "geometry": {"type": "LineString", "coordinates": [[)"
      << x0 << ", " << y0 << "], [" << x1 << ", " << y1 << "]]}}";
  return door.str();
}

}  // namespace itinerix::test
