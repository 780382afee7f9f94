#include "AreaMapBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "ConvexPartition.h"
#include "Overlaps.h"
#include "PointGrid.h"
#include "PopulationSplit.h"
#include "Snapping.h"

namespace itinerix {
namespace {

constexpr std::size_t kNoPiece = static_cast<std::size_t>(-1);

struct Piece {
  std::size_t region = 0;
  std::size_t polygon = 0;
  Ring corners;
};

struct DirectedEdge {
  Vec2 from;
  Vec2 to;
  bool operator==(const DirectedEdge& e) const {
    return from.x == e.from.x && from.y == e.from.y && to.x == e.to.x && to.y == e.to.y;
  }
};

struct DirectedEdgeHash {
  std::size_t operator()(const DirectedEdge& e) const {
    const std::hash<double> h;
    std::size_t seed = h(e.from.x);
    for (double v : {e.from.y, e.to.x, e.to.y}) {
      seed ^= h(v) + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
    }
    return seed;
  }
};

double surfaceOf(const Ring& ring) {
  double twice = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Vec2& a = ring[i];
    const Vec2& b = ring[(i + 1) % ring.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2;
}

double squaredDistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
  t = std::min(1.0, std::max(0.0, t));
  const double ex = a.x + t * dx - p.x;
  const double ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

std::string featureName(std::size_t feature) { return "features[" + std::to_string(feature) + "]"; }

// Door segments bucketed by cells at least as large as the longest segment,
// so that a segment touches the cell of any point near it or one around it.
class DoorIndex {
 public:
  DoorIndex(const std::vector<Door>& doors, double tolerance, const std::string& sourceName)
      : doors_(doors),
        tolerance_(tolerance),
        sourceName_(sourceName),
        grid_(cellFor(doors, tolerance)) {
    for (std::size_t d = 0; d < doors.size(); ++d) {
      for (std::size_t s = 0; s + 1 < doors[d].line.size(); ++s) {
        segments_.push_back({d, s});
        grid_.add(doors[d].line[s], segments_.size() - 1);
      }
    }
    budget_ = 64 * (segments_.size() + 1) + 1000000;
    touches_.assign(doors.size(), false);
  }

  // True when edge a-b lies along a door; marks that door as used.
  bool onDoor(Vec2 a, Vec2 b) {
    const Vec2 mid((a.x + b.x) / 2, (a.y + b.y) / 2);
    const std::int64_t cx = grid_.cellOf(mid.x);
    const std::int64_t cy = grid_.cellOf(mid.y);
    const double limit = tolerance_ * tolerance_;
    bool found = false;
    for (std::int64_t x = cx - 1; x <= cx + 1; ++x) {
      for (std::int64_t y = cy - 1; y <= cy + 1; ++y) {
        const auto* cell = grid_.at(x, y);
        if (cell == nullptr) {
          continue;
        }
        spend(cell->size());
        for (std::size_t k : *cell) {
          const Door& door = doors_[segments_[k].first];
          const Vec2 p = door.line[segments_[k].second];
          const Vec2 q = door.line[segments_[k].second + 1];
          if (squaredDistanceToSegment(a, p, q) <= limit &&
              squaredDistanceToSegment(b, p, q) <= limit) {
            touches_[segments_[k].first] = true;
            found = true;
          }
        }
      }
    }
    return found;
  }

  // The first door (in file order) along which no two regions meet.
  void checkAllUsed() const {
    for (std::size_t d = 0; d < doors_.size(); ++d) {
      if (!touches_[d]) {
        throw FloorPlanError(
            sourceName_ + ": " + featureName(doors_[d].feature) +
            ": the door touches no two regions (a door runs along the boundary two regions share)");
      }
    }
  }

 private:
  static double cellFor(const std::vector<Door>& doors, double tolerance) {
    double longest = 0;
    for (const Door& door : doors) {
      for (std::size_t s = 0; s + 1 < door.line.size(); ++s) {
        longest = std::max(longest, std::hypot(door.line[s + 1].x - door.line[s].x,
                                               door.line[s + 1].y - door.line[s].y));
      }
    }
    return longest + 4 * tolerance;
  }

  void spend(std::size_t work) {
    budget_ = work >= budget_ ? 0 : budget_ - work;
    if (budget_ == 0) {
      throw FloorPlanError(sourceName_ +
                           ": doors crowd too densely for their length; draw shorter doors");
    }
  }

  const std::vector<Door>& doors_;
  double tolerance_;
  const std::string& sourceName_;
  PointGrid grid_;
  std::vector<std::pair<std::size_t, std::size_t>> segments_;
  std::vector<bool> touches_;
  std::size_t budget_ = 0;
};

class Builder {
 public:
  Builder(FloorPlan plan, const BuildOptions& options, const std::string& sourceName)
      : plan_(std::move(plan)), options_(options), sourceName_(sourceName) {}

  ZUV::TimedAreaInfo run() {
    snapFloorPlan(plan_, options_.snap, options_.connect == Connect::Doors, sourceName_);
    partition();
    checkOverlaps();
    findNeighbours();
    return assemble();
  }

 private:
  void partition() {
    for (std::size_t r = 0; r < plan_.regions.size(); ++r) {
      const Region& region = plan_.regions[r];
      for (std::size_t k = 0; k < region.polygons.size(); ++k) {
        try {
          for (Ring& corners : partitionPolygon(region.polygons[k])) {
            pieces_.push_back(Piece{r, k, std::move(corners)});
          }
        } catch (const PartitionProblem& problem) {
          const std::string polygon =
              region.polygons.size() > 1 ? "polygon " + std::to_string(k) + ": " : "";
          throw FloorPlanError(sourceName_ + ": " + featureName(region.feature) + ": " + polygon +
                               "ring " + std::to_string(problem.ring) + " " + problem.what);
        }
      }
    }
  }

  void checkOverlaps() const {
    std::vector<std::vector<Vec2>> outlines;
    outlines.reserve(pieces_.size());
    for (const Piece& piece : pieces_) {
      outlines.push_back(piece.corners);
    }
    for (const auto& pair : findOverlaps(outlines)) {
      const Piece& a = pieces_[pair.first];
      const Piece& b = pieces_[pair.second];
      const std::size_t featureA = plan_.regions[a.region].feature;
      if (a.region != b.region) {
        throw FloorPlanError(sourceName_ + ": " + featureName(featureA) + ": overlaps " +
                             featureName(plan_.regions[b.region].feature));
      }
      if (a.polygon != b.polygon) {
        throw FloorPlanError(sourceName_ + ": " + featureName(featureA) + ": polygons " +
                             std::to_string(a.polygon) + " and " + std::to_string(b.polygon) +
                             " overlap");
      }
    }
  }

  // neighbours_[i][j]: the piece across edge j of piece i, or kNoPiece.
  void findNeighbours() {
    std::unordered_map<DirectedEdge, std::size_t, DirectedEdgeHash> owners;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      const Ring& c = pieces_[i].corners;
      for (std::size_t j = 0; j < c.size(); ++j) {
        owners.emplace(DirectedEdge{c[j], c[(j + 1) % c.size()]}, i);
      }
    }
    const bool doorsOnly = options_.connect == Connect::Doors;
    DoorIndex doors(plan_.doors, options_.snap, sourceName_);
    neighbours_.resize(pieces_.size());
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      const Ring& c = pieces_[i].corners;
      neighbours_[i].assign(c.size(), kNoPiece);
      for (std::size_t j = 0; j < c.size(); ++j) {
        const Vec2 a = c[j];
        const Vec2 b = c[(j + 1) % c.size()];
        const auto found = owners.find(DirectedEdge{b, a});
        if (found == owners.end()) {
          continue;
        }
        const std::size_t n = found->second;
        if (doorsOnly && pieces_[n].region != pieces_[i].region && !doors.onDoor(a, b)) {
          continue;
        }
        neighbours_[i][j] = n;
      }
    }
    if (doorsOnly) {
      doors.checkAllUsed();
    }
  }

  // Runs of consecutive edges towards one neighbour become one border: two
  // convex pieces share at most one straight segment, split only where a
  // third piece's corner meets it (or where a door ends).
  std::vector<ZUV::AreaLink> linksOf(std::size_t i) const {
    const Ring& c = pieces_[i].corners;
    const std::vector<std::size_t>& nb = neighbours_[i];
    const std::size_t n = c.size();
    std::size_t first = 0;
    while (first < n && nb[first] != kNoPiece && nb[first] == nb[(first + n - 1) % n]) {
      ++first;
    }
    std::vector<ZUV::AreaLink> links;
    for (std::size_t step = 0; step < n;) {
      const std::size_t j = (first + step) % n;
      std::size_t length = 1;
      while (step + length < n && nb[j] != kNoPiece && nb[(j + length) % n] == nb[j]) {
        ++length;
      }
      if (nb[j] != kNoPiece) {
        links.emplace_back();
        ZUV::AreaLink& link = links.back();
        link.id = static_cast<CORBA::Long>(nb[j] + 1);
        link.boder.p1.x = c[j].x;
        link.boder.p1.y = c[j].y;
        link.boder.p2.x = c[(j + length) % n].x;
        link.boder.p2.y = c[(j + length) % n].y;
      }
      step += length;
    }
    return links;
  }

  ZUV::TimedAreaInfo assemble() const {
    std::vector<long> populations(pieces_.size(), 0);
    for (std::size_t r = 0, i = 0; r < plan_.regions.size(); ++r) {
      std::vector<double> surfaces;
      const std::size_t begin = i;
      for (; i < pieces_.size() && pieces_[i].region == r; ++i) {
        surfaces.push_back(surfaceOf(pieces_[i].corners));
      }
      const std::vector<long> shares = splitPopulation(plan_.regions[r].population, surfaces);
      std::copy(shares.begin(), shares.end(),
                populations.begin() + static_cast<std::ptrdiff_t>(begin));
    }
    ZUV::TimedAreaInfo map;
    map.tm.sec = 0;
    map.tm.nsec = 0;
    map.data.length(static_cast<CORBA::ULong>(pieces_.size()));
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      ZUV::AreaInfo& area = map.data[static_cast<CORBA::ULong>(i)];
      area.id = static_cast<CORBA::Long>(i + 1);
      area.population = static_cast<CORBA::Long>(populations[i]);
      const Ring& c = pieces_[i].corners;
      area.vertexes.length(static_cast<CORBA::ULong>(c.size()));
      for (std::size_t j = 0; j < c.size(); ++j) {
        area.vertexes[static_cast<CORBA::ULong>(j)].x = c[j].x;
        area.vertexes[static_cast<CORBA::ULong>(j)].y = c[j].y;
      }
      const std::vector<ZUV::AreaLink> links = linksOf(i);
      area.links.length(static_cast<CORBA::ULong>(links.size()));
      for (std::size_t k = 0; k < links.size(); ++k) {
        area.links[static_cast<CORBA::ULong>(k)] = links[k];
      }
    }
    return map;
  }

  FloorPlan plan_;
  BuildOptions options_;
  const std::string& sourceName_;
  std::vector<Piece> pieces_;
  std::vector<std::vector<std::size_t>> neighbours_;
};

}  // namespace

ZUV::TimedAreaInfo buildAreaMap(FloorPlan plan, const BuildOptions& options,
                                const std::string& sourceName) {
  return Builder(std::move(plan), options, sourceName).run();
}

}  // namespace itinerix
