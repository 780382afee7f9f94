#ifndef ITINERIX_TOOLS_MAPFILE_INPUTFILE_H
#define ITINERIX_TOOLS_MAPFILE_INPUTFILE_H

#include <cstddef>
#include <limits>
#include <string>

namespace itinerix {

// The whole content of the file at path. Throws MapFileError naming the
// path and the cause: a directory, a file that cannot be opened or read,
// or one larger than maxBytes (refused before it is read, or, for a device
// or a pipe, as soon as more than maxBytes have come).
std::string readInputFile(const std::string& path,
                          std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPFILE_INPUTFILE_H
