/*
 * Reads the command line in two passes: one looks for a help request, the next consumes options
 * and their values from left to right. Checks that depend on the whole line, such as a missing
 * input or options that do not go together, come after the loop. Every failure is thrown as
 * MapBuildUsageError, so the caller handles one type.
 */
#include "MapBuildOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Snapping.h"

namespace itinerix {

const char* const kMapBuildUsage =
    "usage: itinerix-mapbuild FLOORPLAN.geojson --out MAP.json [--snap METRES] [--connect "
    "shared|doors]\n"
    "       itinerix-mapbuild --to-geojson MAP.json --out FILE.geojson\n"
    "Cuts the walkable regions of a GeoJSON floor plan (Polygon and MultiPolygon features, holes\n"
    "as obstacles, optional properties \"population\" and \"name\") into convex areas and writes\n"
    "the area map with its links; or writes an area map as GeoJSON for a GIS.\n"
    "  --out FILE            file to write (nothing is written on bad input)\n"
    "  --snap METRES         corners and edges closer than this meet (default 0.001, at most 1)\n"
    "  --connect shared      regions connect wherever their boundaries share a segment (default)\n"
    "  --connect doors       regions connect only along LineString features with \"door\": true\n"
    "  --to-geojson MAP      write the map's areas as polygons and its links as lines\n"
    "  --help                this text\n"
    "Exit status: 0 written, 2 bad input.\n";

namespace {

double parseSnap(const std::string& text) {
  // strtod sets errno on overflow or underflow but does not clear it on success, so an old ERANGE
  // would reject a good number.
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // An empty text needs its own test because end then points at the terminator, as after a full
  // parse. "0.5m" stops at the "m" and is refused. The range test is negated so that NaN, which
  // fails both comparisons, is refused too.
  if (text.empty() || *end != '\0' || errno == ERANGE ||
      !(value >= kLeastSnap && value <= kLargestSnap)) {
    throw MapBuildUsageError("--snap: expected metres from 0.000001 to 1, got \"" + text + "\"");
  }
  return value;
}

Connect parseConnect(const std::string& text) {
  if (text == "shared") {
    return Connect::Shared;
  }
  if (text == "doors") {
    return Connect::Doors;
  }
  throw MapBuildUsageError("--connect: expected shared or doors, got \"" + text + "\"");
}

}  // namespace

MapBuildOptions parseMapBuildOptions(const std::vector<std::string>& args) {
  MapBuildOptions options;
  for (const std::string& arg : args) {
    // Looking through all arguments first lets help win over errors elsewhere: "--snap --help"
    // shows the help.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
  }
  // The build options alone cannot tell a default from the same value given explicitly, so these
  // flags record it for the check at the end.
  bool snapGiven = false;
  bool connectGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances the loop's own i, so the value is not read again as an argument. It is taken as it
    // stands, even with a leading dash, while arg still names the option for the message.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) {
        throw MapBuildUsageError(arg + ": missing value");
      }
      return args[++i];
    };
    if (arg == "--out") {
      options.outputPath = value();
    } else if (arg == "--snap") {
      options.build.snap = parseSnap(value());
      snapGiven = true;
    } else if (arg == "--connect") {
      options.build.connect = parseConnect(value());
      connectGiven = true;
    } else if (arg == "--to-geojson") {
      // Checked before value() moves i, so the message can quote the following argument, or the
      // option itself when it is the last one.
      if (!options.input.empty()) {
        throw MapBuildUsageError("--to-geojson: a second input, \"" +
                                 args[i + 1 < args.size() ? i + 1 : i] + "\"");
      }
      options.toGeoJson = true;
      options.input = value();
    } else if (!arg.empty() && arg[0] == '-') {
      throw MapBuildUsageError(arg + ": unknown option");
    } else if (!options.input.empty()) {
      throw MapBuildUsageError("\"" + arg + "\": only one input file");
    } else {
      options.input = arg;
    }
  }
  // Emptiness stands for "not given", so an empty string passed as the input is also reported as
  // missing.
  if (options.input.empty()) {
    throw MapBuildUsageError("missing the input: a floor plan, or --to-geojson MAP");
  }
  if (options.outputPath.empty()) {
    throw MapBuildUsageError("missing --out FILE");
  }
  if (options.toGeoJson && (snapGiven || connectGiven)) {
    throw MapBuildUsageError(std::string(snapGiven ? "--snap" : "--connect") +
                             ": not used with --to-geojson");
  }
  return options;
}

}  // namespace itinerix
