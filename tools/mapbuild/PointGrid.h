#ifndef ITINERIX_TOOLS_MAPBUILD_POINTGRID_H
#define ITINERIX_TOOLS_MAPBUILD_POINTGRID_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/Vec2.h"

namespace itinerix {

// Indices of points bucketed by square cells of a fixed size. Coordinates
// are bounded (kMaxCoordinate) and cells are no smaller than the least snap
// tolerance, so cell numbers fit 64 bits.
class PointGrid {
 public:
  explicit PointGrid(double cell) : cell_(cell) {}

  double cell() const { return cell_; }
  std::int64_t cellOf(double v) const { return static_cast<std::int64_t>(std::floor(v / cell_)); }

  void add(Vec2 p, std::size_t index) { cells_[key(cellOf(p.x), cellOf(p.y))].push_back(index); }

  // The indices in cell (cx, cy), or nullptr.
  const std::vector<std::size_t>* at(std::int64_t cx, std::int64_t cy) const {
    const auto found = cells_.find(key(cx, cy));
    return found == cells_.end() ? nullptr : &found->second;
  }

 private:
  struct Key {
    std::int64_t x;
    std::int64_t y;
    bool operator==(const Key& other) const { return x == other.x && y == other.y; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return static_cast<std::size_t>(static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull ^
                                      static_cast<std::uint64_t>(k.y));
    }
  };
  static Key key(std::int64_t cx, std::int64_t cy) { return Key{cx, cy}; }

  double cell_;
  std::unordered_map<Key, std::vector<std::size_t>, KeyHash> cells_;
};

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPBUILD_POINTGRID_H
