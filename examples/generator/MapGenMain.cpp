// itinerix-mapgen: writes a generated grid map in the map file format.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "MapFile.h"
#include "MapGenerator.h"

namespace {

const char* const kUsage =
    "usage: itinerix-mapgen --areas N --seed S [--out FILE] [--columns C] [--cell-size X]\n"
    "                       [--jitter J] [--max-density D] [--crowded-share F]\n"
    "Writes a grid map of N convex cells (ids 1..N) to FILE or standard output.\n"
    "  --areas N          number of cells (required, >= 0)\n"
    "  --seed S           random seed, 0..4294967295 (required)\n"
    "  --columns C        cells per row (default: the smallest C with C*C >= N)\n"
    "  --cell-size X      side of a cell, in (0, 10000] (default 10)\n"
    "  --jitter J         corner displacement as a share of the cell size, [0, 0.2] (default 0)\n"
    "  --max-density D    ordinary cells hold fewer than D persons per unit surface, [0, 1.4] (default 1)\n"
    "  --crowded-share F  share of cells, [0, 1], crowded beyond walking speed (default 0)\n";

// Marks mistakes in the command line, as opposed to failures while generating or writing the map.
// It derives from std::runtime_error, so main must catch it before std::exception; otherwise the
// usage text would not follow the message.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The whole text has to be one number: "7x" fails because strtoll stops at the x. Leading blanks
// and a sign pass, since strtoll accepts them. An empty text needs its own test, because strtoll
// then leaves end at the terminator, just as after a full match.
long long parseInteger(const std::string& option, const std::string& text, long long low, long long high) {
  // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || value < low || value > high) {
    throw UsageError(option + ": expected an integer in [" + std::to_string(low) + ", " + std::to_string(high) +
                     "], got \"" + text + "\"");
  }
  return value;
}

// A number in [low, high], or in (low, high] when low itself is excluded.
double parseReal(const std::string& option, const std::string& text, double low, double high,
                 bool lowIncluded = true) {
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  std::ostringstream range;
  range << (lowIncluded ? "[" : "(") << low << ", " << high << "]";
  // strtod also reads "nan" and "inf". A NaN compares false with everything, so it fails here, and
  // infinity fails the test against a finite high.
  const bool aboveLow = lowIncluded ? value >= low : value > low;
  if (text.empty() || *end != '\0' || errno == ERANGE || !aboveLow || !(value <= high)) {
    throw UsageError(option + ": expected a number in " + range.str() + ", got \"" + text + "\"");
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    itinerix::GridMapOptions options;
    std::string out;
    bool haveAreas = false;
    bool haveSeed = false;
    // Options come in any order and a repeated one overrides the earlier value. Help is recognised
    // only where an option is expected, and only if no earlier argument has already thrown.
    for (int i = 1; i < argc; ++i) {
      const std::string option = argv[i];
      if (option == "--help" || option == "-h") {
        std::cout << kUsage;
        return 0;
      }
      if (i + 1 >= argc) {
        throw UsageError(option.rfind("--", 0) == 0 ? option + ": missing value" : "unknown argument \"" + option + "\"");
      }
      // The next argument is taken as the value whatever it looks like: "--out --seed" names a
      // file "--seed".
      const std::string value = argv[++i];
      if (option == "--areas") {
        // The upper limit is the largest 32-bit int, so the narrowing cast keeps the value.
        options.areaCount = static_cast<int>(parseInteger(option, value, 0, 2147483647));
        haveAreas = true;
      } else if (option == "--seed") {
        options.seed = static_cast<std::uint32_t>(parseInteger(option, value, 0, 4294967295LL));
        haveSeed = true;
      } else if (option == "--out") {
        out = value;
      } else if (option == "--columns") {
        options.columns = static_cast<int>(parseInteger(option, value, 0, 2147483647));
      } else if (option == "--cell-size") {
        options.cellSize = parseReal(option, value, 0.0, itinerix::kMaxCellSize, false);
      } else if (option == "--jitter") {
        options.jitter = parseReal(option, value, 0.0, itinerix::kMaxJitter);
      } else if (option == "--max-density") {
        options.maxDensity = parseReal(option, value, 0.0, itinerix::kMaxOrdinaryDensity);
      } else if (option == "--crowded-share") {
        options.crowdedShare = parseReal(option, value, 0.0, 1.0);
      } else {
        throw UsageError("unknown option \"" + option + "\"");
      }
    }
    // Zero is a legal count and a legal seed, so presence is tracked by flags and not by the
    // values. With both absent, --areas is the one reported.
    if (!haveAreas || !haveSeed) {
      throw UsageError(haveAreas ? "--seed is required" : "--areas is required");
    }
    // This waits until the loop is done because --columns may come before --areas. Five areas
    // allow at most 5 columns; zero areas still allow 1.
    if (options.columns > std::max(options.areaCount, 1)) {
      throw UsageError("--columns: expected at most max(--areas, 1) = " +
                       std::to_string(std::max(options.areaCount, 1)) + ", got " +
                       std::to_string(options.columns));
    }
    // The map is complete before any output starts, so rejected options leave an existing output
    // file untouched.
    const ZUV::TimedAreaInfo map = itinerix::generateGridMap(options);
    if (out.empty()) {
      std::cout << itinerix::formatMapText(map);
    } else {
      itinerix::writeMapFile(out, map);
    }
    return 0;
  } catch (const UsageError& e) {
    std::cerr << "itinerix-mapgen: " << e.what() << "\n" << kUsage;
  } catch (const std::exception& e) {
    std::cerr << "itinerix-mapgen: " << e.what() << "\n";
  }
  // Both handlers fall through to here, so usage errors and run-time failures share exit status 2.
  return 2;
}
