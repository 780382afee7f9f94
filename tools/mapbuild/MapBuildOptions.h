#ifndef ITINERIX_TOOLS_MAPBUILD_MAPBUILDOPTIONS_H
#define ITINERIX_TOOLS_MAPBUILD_MAPBUILDOPTIONS_H

#include <stdexcept>
#include <string>
#include <vector>

#include "AreaMapBuilder.h"

namespace itinerix {

struct MapBuildOptions {
  std::string input;       // the floor plan, or the map for --to-geojson
  std::string outputPath;  // --out
  bool toGeoJson = false;
  bool help = false;
  BuildOptions build;
};

// A bad command line; the message names the option and what is wrong.
class MapBuildUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arguments after the program name: FLOORPLAN --out MAP [--snap METRES]
// [--connect shared|doors], or --to-geojson MAP --out FILE, or --help
// (which wins). Throws MapBuildUsageError.
MapBuildOptions parseMapBuildOptions(const std::vector<std::string>& args);

extern const char* const kMapBuildUsage;

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPBUILD_MAPBUILDOPTIONS_H
