// Floor plans the map builder tests share, written as GeoJSON text.
#ifndef ITINERIX_TESTS_TOOLS_MAPBUILD_FLOORPLANCASES_H
#define ITINERIX_TESTS_TOOLS_MAPBUILD_FLOORPLANCASES_H

#include <string>

namespace itinerix::test {

// A FeatureCollection of the given features.
std::string collection(const std::string& features);

// A Polygon feature; rings as GeoJSON coordinate text, e.g. "[[[0, 0], ...]]".
std::string polygonFeature(const std::string& rings, const std::string& properties = "{}");

// An axis-aligned rectangle as one closed GeoJSON ring, counter-clockwise.
std::string rectangleRing(double x0, double y0, double x1, double y1);

// A door LineString feature from (x0, y0) to (x1, y1).
std::string doorFeature(double x0, double y0, double x1, double y1);

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_TOOLS_MAPBUILD_FLOORPLANCASES_H
