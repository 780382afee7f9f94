#ifndef ITINERIX_TOOLS_MAPBUILD_GEOJSONEXPORT_H
#define ITINERIX_TOOLS_MAPBUILD_GEOJSONEXPORT_H

#include <string>

#include "ZUV.hh"

namespace itinerix {

// The map as a GeoJSON FeatureCollection, one feature per line: every area
// a Polygon (closed, counter-clockwise) with properties "id" and
// "population", then every link a LineString along its border with
// properties "from" and "to" (area ids). Read back as a floor plan, the
// areas are regions and the links are passed over. Throws MapFileError
// naming sourceName and the place for a coordinate GeoJSON cannot hold
// (NaN, infinite).
std::string formatMapGeoJson(const ZUV::TimedAreaInfo& map, const std::string& sourceName);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPBUILD_GEOJSONEXPORT_H
