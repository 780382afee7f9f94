#ifndef ITINERIX_TOOLS_MAPFILE_MAPFILE_H
#define ITINERIX_TOOLS_MAPFILE_MAPFILE_H

#include <stdexcept>
#include <string>

#include "ZUV.hh"

namespace itinerix {

// One line naming the input, the place in it and the problem, e.g.
// "office.json:3:14: syntax error: ..." or
// "office.json: areas[3].links[0].p2: expected [x, y], got a string".
class MapFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a whole map; throws MapFileError and returns nothing on any problem.
// Values are taken exactly as written: nothing is reordered, completed or fixed.
ZUV::TimedAreaInfo loadMapFile(const std::string& path);

// The file's bytes; throws MapFileError for a directory, an unreadable file
// or one above the size limit of MapLimits.h.
std::string readMapFileText(const std::string& path);

// The same for text already in memory; sourceName stands for the file in messages.
ZUV::TimedAreaInfo parseMapText(const std::string& text, const std::string& sourceName);

// The map in the file format, one area per block, numbers written so that they
// read back bit for bit (non-finite ones as "nan", "inf", "-inf").
std::string formatMapText(const ZUV::TimedAreaInfo& map);

// A coordinate as the format writes it: the shortest text that reads back to
// the same double, or "nan", "inf", "-inf" (quotes included) for the values
// JSON numbers cannot hold. NaN payloads and signs are not kept.
std::string formatMapNumber(double value);

// Writes formatMapText(map) to path; throws MapFileError when the file cannot be written.
void writeMapFile(const std::string& path, const ZUV::TimedAreaInfo& map);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPFILE_MAPFILE_H
