// Bounds on a map file, checked while it is read. They lie far above any
// real map (the largest benchmark map has 100,000 areas of 4 corners); above
// one, reading fails with one message and nothing is returned. The README's
// "Limits" table lists them.
#ifndef ITINERIX_TOOLS_MAPFILE_MAPLIMITS_H
#define ITINERIX_TOOLS_MAPFILE_MAPLIMITS_H

#include <cstddef>

namespace itinerix {

constexpr std::size_t kMaxMapFileBytes = std::size_t{512} << 20;
constexpr std::size_t kMaxAreas = 1000000;
constexpr std::size_t kMaxVertexesPerArea = 1000000;
constexpr std::size_t kMaxLinksPerArea = 1000000;
// Containers open at once; the format itself needs 5.
constexpr std::size_t kMaxJsonDepth = 64;

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPFILE_MAPLIMITS_H
