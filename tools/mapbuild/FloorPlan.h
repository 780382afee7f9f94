#ifndef ITINERIX_TOOLS_MAPBUILD_FLOORPLAN_H
#define ITINERIX_TOOLS_MAPBUILD_FLOORPLAN_H

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/Vec2.h"

namespace itinerix {

// A closed ring without its repeated closing position.
using Ring = std::vector<Vec2>;

// One polygon of a region: the outline and the obstacles inside it.
struct FloorPolygon {
  Ring outline;
  std::vector<Ring> holes;
};

// One walkable region (a Polygon or MultiPolygon feature).
struct Region {
  std::size_t feature = 0;  // index in the collection's "features"
  std::vector<FloorPolygon> polygons;
  long population = 0;
  std::string name;
};

// A door: a LineString feature with "door": true, one segment per pair of
// consecutive positions.
struct Door {
  std::size_t feature = 0;
  std::vector<Vec2> line;
};

struct FloorPlan {
  std::vector<Region> regions;
  std::vector<Door> doors;
};

// One line naming the input, the place in it and the problem, as the map
// loader writes them: "plan.geojson: features[3]: ring 0 intersects itself".
class FloorPlanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Limits on what a floor plan may hold; larger inputs are refused before
// any geometry is done.
constexpr std::size_t kMaxFloorPlanBytes = 64u << 20;
constexpr std::size_t kMaxFloorPlanPositions = 2000000;
// Coordinates beyond a thousand kilometres are no building.
constexpr double kMaxCoordinate = 1e6;

// Reads a GeoJSON FeatureCollection; throws FloorPlanError.
FloorPlan parseFloorPlanText(const std::string& text, const std::string& sourceName);
FloorPlan loadFloorPlan(const std::string& path);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPBUILD_FLOORPLAN_H
