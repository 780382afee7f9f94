// itinerix-mapbuild: area maps from floor plans, and maps back to GeoJSON.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "AreaMapBuilder.h"
#include "GeoJsonExport.h"
#include "MapBuildOptions.h"
#include "MapFile.h"

namespace {

constexpr int kWritten = 0;
// Covers a bad command line and both error types caught below, including a failure to write the
// output.
constexpr int kBadInput = 2;

void writeText(const std::string& path, const std::string& text) {
  // Binary mode keeps "\n" as it is on platforms that would otherwise translate it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    throw itinerix::MapFileError(path + ": cannot open for writing: " + std::strerror(errno));
  }
  out << text;
  // Buffered text may fail only when it reaches the disk. Flushing before the check lets that be
  // reported, where the destructor would drop the error.
  out.flush();
  if (!out) {
    throw itinerix::MapFileError(path + ": cannot write: " + std::strerror(errno));
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace itinerix;
  MapBuildOptions options;
  try {
    options = parseMapBuildOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const MapBuildUsageError& e) {
    std::cerr << "itinerix-mapbuild: " << e.what() << "\n(see itinerix-mapbuild --help)\n";
    return kBadInput;
  }
  if (options.help) {
    std::cout << kMapBuildUsage;
    return kWritten;
  }
  try {
    if (options.toGeoJson) {
      // The arguments are evaluated first, so the complete text exists before writeText truncates
      // the output file. A map that cannot be loaded or formatted leaves an existing file
      // untouched.
      writeText(options.outputPath, formatMapGeoJson(loadMapFile(options.input), options.input));
    } else {
      writeMapFile(options.outputPath,
                   buildAreaMap(loadFloorPlan(options.input), options.build, options.input));
    }
  } catch (const FloorPlanError& e) {
    std::cerr << "itinerix-mapbuild: " << e.what() << "\n";
    return kBadInput;
  } catch (const MapFileError& e) {
    std::cerr << "itinerix-mapbuild: " << e.what() << "\n";
    return kBadInput;
  }
  return kWritten;
}
