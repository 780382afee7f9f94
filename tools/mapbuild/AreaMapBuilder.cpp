/*
 * Turns a floor plan into a map of convex areas with links along the borders they share.
 * Builder::run snaps the plan, cuts its polygons into convex pieces, rejects overlaps, collects
 * the contacts between pieces and writes out the map. Each step relies on what the earlier ones
 * left in plan_, pieces_ and contacts_, so their order is fixed. A piece's index identifies it
 * throughout and becomes its area id plus one, so pieces_ must not be reordered once it is filled.
 * Points are mostly compared exactly, which works only because shared corners are made identical
 * first. Faults in the plan are reported as FloorPlanError.
 */
#include "AreaMapBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include "ConvexPartition.h"
#include "Overlaps.h"
#include "PointGrid.h"
#include "PopulationSplit.h"
#include "RingSurface.h"
#include "Snapping.h"

namespace itinerix {
namespace {

// One convex part of a region's polygon; region and polygon are indices into the plan. walls[j]
// belongs to the edge from corner j to the next corner, so both vectors have to stay in step.
struct Piece {
  std::size_t region = 0;
  std::size_t polygon = 0;
  Ring corners;
  std::vector<Wall> walls;
};

// A stretch of a piece's edge that borders another piece.
struct Contact {
  // An index into pieces_. from and to follow the direction of the owning piece's boundary, so the
  // neighbour holds the same stretch with its ends swapped.
  std::size_t neighbour = 0;
  Vec2 from;
  Vec2 to;
};

// A piece edge along a ring edge, by its ends' positions on that ring edge.
struct WallStretch {
  std::size_t piece = 0;
  std::size_t edge = 0;
  // Fractions of the ring edge, 0 at its start and 1 at its end. The points are kept beside them
  // so that results use original corners, not recomputed ones.
  double low = 0;
  double high = 0;
  Vec2 lowPoint;
  Vec2 highPoint;
};

// Direction matters: two pieces on either side of an edge run along it in opposite ways, so a
// neighbour is found by looking up the edge with its ends swapped.
struct DirectedEdge {
  Vec2 from;
  Vec2 to;
  bool operator==(const DirectedEdge& e) const {
    return from.x == e.from.x && from.y == e.from.y && to.x == e.to.x && to.y == e.to.y;
  }
};

// Equal edges must hash alike, also when one holds 0.0 and the other -0.0; std::hash guarantees
// that for doubles that compare equal.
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

double squaredDistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  // Position of the nearest point along a-b, held to 0..1 below. For p (5, 3), a (0, 0), b (4, 0)
  // it is 20 / 16 = 1.25, cut to 1, which gives 1 + 9 = 10. A segment of no length is treated as
  // the point a.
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
        // Only a segment's first point goes into the grid, under the segment's index in segments_.
        // A door with fewer than two points adds nothing, so it can never count as used.
        grid_.add(doors[d].line[s], segments_.size() - 1);
      }
    }
    // Limits the total number of segments examined over the index's lifetime, so crowded doors
    // cause an error and not a very long run. Ten segments allow 64 * 11 + 1000000 = 1000704.
    budget_ = 64 * (segments_.size() + 1) + 1000000;
    touches_.assign(doors.size(), false);
  }

  // True when edge a-b lies along a door; marks that door as used.
  bool onDoor(Vec2 a, Vec2 b) {
    // If both ends lie within the tolerance of a segment, so does the midpoint. It is then at most
    // the longest segment plus one tolerance from the segment's first point, which is less than a
    // cell, so the 3 by 3 cells around it are enough.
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
          // Both ends must be near the same segment; an edge that follows a door around a bend
          // does not match.
          if (squaredDistanceToSegment(a, p, q) <= limit &&
              squaredDistanceToSegment(b, p, q) <= limit) {
            // The search goes on after a hit, so that every door along this edge is marked as
            // used.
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
    // The margin covers the tolerance in onDoor and keeps the cell wider than zero when there are
    // no doors, given a positive tolerance.
    return longest + 4 * tolerance;
  }

  void spend(std::size_t work) {
    // Stops at zero, because the unsigned subtraction would otherwise wrap to a huge budget.
    budget_ = work >= budget_ ? 0 : budget_ - work;
    if (budget_ == 0) {
      throw FloorPlanError(sourceName_ +
                           ": doors crowd too densely for their length; draw shorter doors");
    }
  }

  // Refers to the caller's doors, which must outlive the index and stay unchanged.
  const std::vector<Door>& doors_;
  double tolerance_;
  const std::string& sourceName_;
  PointGrid grid_;
  // Door index and index of the segment's first point within that door's line.
  std::vector<std::pair<std::size_t, std::size_t>> segments_;
  std::vector<bool> touches_;
  std::size_t budget_ = 0;
};

// Carries one plan through all steps. The steps add to pieces_ and contacts_ without clearing
// them, so an object is good for a single run().
class Builder {
 public:
  Builder(FloorPlan plan, const BuildOptions& options, const std::string& sourceName)
      : plan_(std::move(plan)), options_(options), sourceName_(sourceName) {}

  ZUV::TimedAreaInfo run() {
    // Must come first: the later steps find shared corners by exact comparison.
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
          for (ConvexPiece& piece : partitionPolygon(region.polygons[k])) {
            // Pieces are appended region by region; assemble() depends on those of one region
            // being consecutive.
            pieces_.push_back(Piece{r, k, std::move(piece.corners), std::move(piece.walls)});
          }
        } catch (const PartitionProblem& problem) {
          // The polygon is named only where a region has several. region.feature is used, not r,
          // because messages refer to positions in the source file.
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
      // The pair's origin decides the message: two regions, or two polygons of one region. Pairs
      // cut from the same polygon are passed over.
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

  // contacts_[i][j]: the stretches of edge j of piece i that border other
  // pieces, from corner j on. Pieces that meet edge to edge are found by
  // their shared corners; where a cut ends in the middle of a wall, the
  // pieces on the wall's two sides are matched by the stretches they cover.
  void findNeighbours() {
    std::unordered_map<DirectedEdge, std::size_t, DirectedEdgeHash> owners;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      const Ring& c = pieces_[i].corners;
      for (std::size_t j = 0; j < c.size(); ++j) {
        // All edges have to be registered before the first lookup, since a neighbour may come
        // later in pieces_.
        owners.emplace(DirectedEdge{c[j], c[(j + 1) % c.size()]}, i);
      }
    }
    DoorIndex doors(plan_.doors, options_.snap, sourceName_);
    std::map<std::pair<std::pair<double, double>, std::pair<double, double>>,
             std::vector<WallStretch>>
        walls;
    contacts_.resize(pieces_.size());
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      const Ring& c = pieces_[i].corners;
      contacts_[i].resize(c.size());
      for (std::size_t j = 0; j < c.size(); ++j) {
        const Vec2 a = c[j];
        const Vec2 b = c[(j + 1) % c.size()];
        const auto found = owners.find(DirectedEdge{b, a});
        if (found != owners.end()) {
          addContact(i, j, found->second, a, b, doors);
        } else if (pieces_[i].walls[j].present) {
          const Wall& wall = pieces_[i].walls[j];
          // The key is exact, so the pieces on both sides meet in one list only if they name the
          // wall by the same ends in the same order.
          walls[{{wall.a.x, wall.a.y}, {wall.b.x, wall.b.y}}].push_back(stretchOf(i, j, wall));
        }
      }
    }
    for (auto& wall : walls) {
      matchStretches(wall.second, doors);
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      const Ring& c = pieces_[i].corners;
      for (std::size_t j = 0; j < c.size(); ++j) {
        const Vec2 start = c[j];
        // Contacts were added in the order they were found; linksOf and cornersWithContactEnds
        // need them in order along the edge.
        std::sort(contacts_[i][j].begin(), contacts_[i][j].end(),
                  [start](const Contact& l, const Contact& r) {
                    return std::hypot(l.from.x - start.x, l.from.y - start.y) <
                           std::hypot(r.from.x - start.x, r.from.y - start.y);
                  });
      }
    }
    if (options_.connect == Connect::Doors) {
      // Doors are marked while contacts are added, so this has to wait until every edge and wall
      // has been matched.
      doors.checkAllUsed();
    }
  }

  // Records that piece i borders piece n along its edge j. Pieces of one region are always joined;
  // across regions, door mode demands a door along the stretch. onDoor gives the same answer
  // whichever way the stretch runs, so both sides keep the contact or neither does.
  void addContact(std::size_t i, std::size_t j, std::size_t n, Vec2 from, Vec2 to,
                  DoorIndex& doors) {
    const bool crossesRegions = pieces_[n].region != pieces_[i].region;
    if (options_.connect == Connect::Doors && crossesRegions && !doors.onDoor(from, to)) {
      return;
    }
    contacts_[i][j].push_back(Contact{n, from, to});
  }

  // Projects the edge's ends on the wall and orders them. On a wall from (0, 0) to (10, 0), an
  // edge from (8, 0) to (3, 0) gives low 0.3 at (3, 0) and high 0.8 at (8, 0). The wall must not
  // have zero length, as its square is the divisor.
  WallStretch stretchOf(std::size_t i, std::size_t j, const Wall& wall) const {
    const Ring& c = pieces_[i].corners;
    const Vec2 p = c[j];
    const Vec2 q = c[(j + 1) % c.size()];
    const double dx = wall.b.x - wall.a.x;
    const double dy = wall.b.y - wall.a.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double tp = ((p.x - wall.a.x) * dx + (p.y - wall.a.y) * dy) / lengthSquared;
    const double tq = ((q.x - wall.a.x) * dx + (q.y - wall.a.y) * dy) / lengthSquared;
    return tp < tq ? WallStretch{i, j, tp, tq, p, q} : WallStretch{i, j, tq, tp, q, p};
  }

  // Stretches running one way along a wall against those running the other
  // way (the pieces on its two sides), each side sorted along the wall.
  void matchStretches(std::vector<WallStretch>& stretches, DoorIndex& doors) {
    std::vector<WallStretch> forward;
    std::vector<WallStretch> backward;
    for (const WallStretch& w : stretches) {
      // An edge that starts at its low point runs along the wall; one that starts at its high
      // point runs against it.
      const Vec2 start = pieces_[w.piece].corners[w.edge];
      (start.x == w.lowPoint.x && start.y == w.lowPoint.y ? forward : backward).push_back(w);
    }
    const auto byLow = [](const WallStretch& l, const WallStretch& r) { return l.low < r.low; };
    std::sort(forward.begin(), forward.end(), byLow);
    std::sort(backward.begin(), backward.end(), byLow);
    // Walks both sides together. Forward 0 to 0.6 and 0.6 to 1 against backward 0 to 1 gives two
    // contacts, 0 to 0.6 and 0.6 to 1, each recorded for both pieces.
    for (std::size_t f = 0, k = 0; f < forward.size() && k < backward.size();) {
      const WallStretch& a = forward[f];
      const WallStretch& b = backward[k];
      const Vec2 low = a.low >= b.low ? a.lowPoint : b.lowPoint;
      const Vec2 high = a.high <= b.high ? a.highPoint : b.highPoint;
      // Stretches that only touch at an end, or share no more than kLeastSnap, are not neighbours.
      if (std::hypot(high.x - low.x, high.y - low.y) > kLeastSnap &&
          std::max(a.low, b.low) < std::min(a.high, b.high)) {
        addContact(a.piece, a.edge, b.piece, low, high, doors);
        addContact(b.piece, b.edge, a.piece, high, low, doors);
      }
      // Moves past the stretch that ends first, as the other may still meet the next one. On a tie
      // the finished backward stretch stays for one more round, where its overlap is empty.
      if (a.high <= b.high) {
        ++f;
      } else {
        ++k;
      }
    }
  }

  // Contacts around the piece, in boundary order; consecutive ones with the
  // same neighbour that continue each other become one border (two convex
  // pieces share at most one straight segment, split only where a third
  // piece's corner meets it or where a door ends).
  std::vector<ZUV::AreaLink> linksOf(std::size_t i) const {
    std::vector<Contact> around;
    for (const std::vector<Contact>& onEdge : contacts_[i]) {
      around.insert(around.end(), onEdge.begin(), onEdge.end());
    }
    const std::size_t n = around.size();
    // Tells whether contact k extends the one before it, counting the last as before the first. A
    // lone contact never continues itself.
    const auto continues = [&](std::size_t k) {
      const Contact& before = around[(k + n - 1) % n];
      return n > 1 && before.neighbour == around[k].neighbour && before.to.x == around[k].from.x &&
             before.to.y == around[k].from.y;
    };
    // Starts at a contact that begins a border, so that one running across corner 0 is not split.
    // With neighbours 5, 7, 5, where the last contact continues into the first, it starts at 1 and
    // yields links to 7 and 5.
    std::size_t first = 0;
    while (first < n && continues(first)) {
      ++first;
    }
    // Every contact continues the one before, so there is no natural start. Beginning at 0 works
    // because step 0 always opens a link.
    if (first == n) {
      first = 0;
    }
    std::vector<ZUV::AreaLink> links;
    for (std::size_t step = 0; step < n; ++step) {
      const Contact& contact = around[(first + step) % n];
      if (step > 0 && continues((first + step) % n)) {
        links.back().boder.p2.x = contact.to.x;
        links.back().boder.p2.y = contact.to.y;
        continue;
      }
      links.emplace_back();
      ZUV::AreaLink& link = links.back();
      // The same index plus one that assemble() gives the neighbour as its id.
      link.id = static_cast<CORBA::Long>(contact.neighbour + 1);
      link.boder.p1.x = contact.from.x;
      link.boder.p1.y = contact.from.y;
      link.boder.p2.x = contact.to.x;
      link.boder.p2.y = contact.to.y;
    }
    return links;
  }

  // The piece's corners with every border end that lies inside one of its
  // edges put in, so that both sides of a border carry its ends as corners
  // (as they do at T-junctions of the plan itself).
  Ring cornersWithContactEnds(std::size_t i) const {
    const Ring& c = pieces_[i].corners;
    Ring corners;
    for (std::size_t j = 0; j < c.size(); ++j) {
      const Vec2 a = c[j];
      const Vec2 b = c[(j + 1) % c.size()];
      corners.push_back(a);
      // The contacts are sorted along the edge, so the points go in in boundary order. An edge
      // from (0, 0) to (10, 0) with contacts meeting at (4, 0) gains that point once, because the
      // second contact's start equals the last corner added.
      for (const Contact& contact : contacts_[i][j]) {
        for (const Vec2& end : {contact.from, contact.to}) {
          const bool isCorner = (end.x == a.x && end.y == a.y) || (end.x == b.x && end.y == b.y);
          const bool isLast = end.x == corners.back().x && end.y == corners.back().y;
          if (!isCorner && !isLast) {
            corners.push_back(end);
          }
        }
      }
    }
    return corners;
  }

  ZUV::TimedAreaInfo assemble() const {
    std::vector<long> populations(pieces_.size(), 0);
    for (std::size_t r = 0, i = 0; r < plan_.regions.size(); ++r) {
      std::vector<double> surfaces;
      const std::size_t begin = i;
      // i runs on across regions, so this takes exactly the consecutive pieces of region r; begin
      // remembers where their shares belong.
      for (; i < pieces_.size() && pieces_[i].region == r; ++i) {
        surfaces.push_back(signedSurfaceOf(pieces_[i].corners));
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
      // Built from the same contacts as the links below, so each end of a border is also a vertex
      // of the area.
      const Ring c = cornersWithContactEnds(i);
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

  // An own copy, because snapping changes it.
  FloorPlan plan_;
  BuildOptions options_;
  // A reference: the caller's string must live until run() has returned.
  const std::string& sourceName_;
  std::vector<Piece> pieces_;
  std::vector<std::vector<std::vector<Contact>>> contacts_;
};

}  // namespace

// The plan is taken by value, so a caller that passes an lvalue keeps its own plan unsnapped. The
// Builder lives only for this one expression, within the lifetime of sourceName.
ZUV::TimedAreaInfo buildAreaMap(FloorPlan plan, const BuildOptions& options,
                                const std::string& sourceName) {
  return Builder(std::move(plan), options, sourceName).run();
}

}  // namespace itinerix
