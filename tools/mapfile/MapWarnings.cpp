/*
 * Collects readable warnings about a map that loads but may not behave as intended; it changes
 * nothing and rejects nothing. The collector first indexes areas by id, then checks each area's
 * id, coordinates, outline and links in map order. Outlines that pass are kept for a single
 * overlap search over the whole map, so overlap warnings come after all others. Areas are named by
 * position as well as id, because ids may repeat.
 */
#include "MapWarnings.h"

#include <cmath>
#include <sstream>
#include <unordered_map>

#include "Overlaps.h"
#include "geometry/Polygon2.h"

namespace itinerix {
namespace {

// With these two values the speed reaches zero at a density of about 1.466 (0.5 / 0.341).
constexpr double kDefaultRobotVelocity = 0.5;
constexpr double kDefaultConstB = 0.341;

std::string nameOf(const ZUV::TimedAreaInfo& map, CORBA::ULong index) {
  return "area " + std::to_string(index) + " (id " + std::to_string(map.data[index].id) + ")";
}

bool finite(const RTC::Point2D& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Exact comparison without tolerance. NaN equals nothing, so a border with a NaN end never
// matches, not even an identical copy.
bool samePoint(const RTC::Point2D& a, const RTC::Point2D& b) {
  return a.x == b.x && a.y == b.y;
}

// Direction does not matter: (0,0)-(0,1) matches (0,1)-(0,0), as two neighbours may list their
// common border from opposite ends.
bool sameSegment(const ZUV::BorderLine& a, const ZUV::BorderLine& b) {
  return (samePoint(a.p1, b.p1) && samePoint(a.p2, b.p2)) || (samePoint(a.p1, b.p2) && samePoint(a.p2, b.p1));
}

std::vector<Vec2> cornersOf(const ZUV::AreaInfo& area) {
  std::vector<Vec2> corners;
  corners.reserve(area.vertexes.length());
  for (CORBA::ULong j = 0; j < area.vertexes.length(); ++j) {
    corners.emplace_back(area.vertexes[j].x, area.vertexes[j].y);
  }
  return corners;
}

class WarningCollector {
 public:
  explicit WarningCollector(const ZUV::TimedAreaInfo& map) : map_(map) {
    for (CORBA::ULong i = 0; i < map.data.length(); ++i) {
      positions_[map.data[i].id].push_back(i);
    }
  }

  std::vector<std::string> collect() {
    // One entry per area, left empty for an unusable outline, so that the indices findOverlaps
    // returns are still area positions.
    std::vector<std::vector<Vec2>> usableOutlines(map_.data.length());
    for (CORBA::ULong i = 0; i < map_.data.length(); ++i) {
      checkId(i);
      const bool finiteOutline = checkFinite(i);
      const Polygon2 polygon(cornersOf(map_.data[i]));
      if (checkOutline(i, polygon) && finiteOutline) {
        usableOutlines[i] = polygon.vertices;
      }
      checkLinks(i);
    }
    for (const auto& pair : findOverlaps(usableOutlines)) {
      add(pair.first, "overlaps " + nameOf(map_, static_cast<CORBA::ULong>(pair.second)));
    }
    // Moves the list out, so a collector is good for one call.
    return std::move(warnings_);
  }

 private:
  void add(std::size_t index, const std::string& text) {
    warnings_.push_back(nameOf(map_, static_cast<CORBA::ULong>(index)) + ": " + text);
  }

  // Only later carriers are reported: if areas 0, 1 and 2 share an id, 1 and 2 each get a warning
  // naming area 0.
  void checkId(CORBA::ULong i) {
    const CORBA::ULong first = positions_.at(map_.data[i].id).front();
    if (first != i) {
      add(i, "duplicate id, also carried by area " + std::to_string(first));
    }
  }

  bool checkFinite(CORBA::ULong i) {
    const ZUV::AreaInfo& area = map_.data[i];
    bool allFinite = true;
    for (CORBA::ULong j = 0; j < area.vertexes.length(); ++j) {
      if (!finite(area.vertexes[j])) {
        add(i, "vertexes[" + std::to_string(j) + "] is not finite");
        allFinite = false;
      }
    }
    for (CORBA::ULong k = 0; k < area.links.length(); ++k) {
      if (!finite(area.links[k].boder.p1) || !finite(area.links[k].boder.p2)) {
        add(i, "links[" + std::to_string(k) + "] has a border end that is not finite");
      }
    }
    // Covers the vertexes alone; a bad link border is reported but does not keep the outline out
    // of the overlap search.
    return allFinite;
  }

  // True when the outline can take part in the overlap test.
  bool checkOutline(CORBA::ULong i, const Polygon2& polygon) {
    if (!polygon.convex) {
      add(i, "outline of " + std::to_string(polygon.vertices.size()) +
                 " vertexes fails the convexity test; no point is ever located in it");
      return false;
    }
    if (polygon.surfaceArea == 0) {
      add(i, "outline encloses no surface; it contains no point, and its crowd density is "
             "infinite or NaN");
      return false;
    }
    // NaN compares false with everything, so it slips past the == 0 test above and is caught by
    // this negated one.
    if (!(polygon.surfaceArea > 0)) {
      add(i, "outline's surface is NaN; its crowd density is NaN");
      return false;
    }
    const double density = static_cast<double>(map_.data[i].population) / polygon.surfaceArea;
    const double speed = kDefaultRobotVelocity - density * kDefaultConstB;
    // Population 15 on a surface of 10 gives density 1.5 and speed 0.5 - 0.5115 = -0.0115, which
    // warns; population 14 leaves 0.0226 and does not. Either way the outline stays usable.
    if (speed <= 0) {
      std::ostringstream text;
      text << "density " << density << " (population " << map_.data[i].population << " on " << polygon.surfaceArea
           << ") leaves the speed " << speed << " under the default parameters; no neighbour is entered from it";
      add(i, text.str());
    }
    return true;
  }

  void checkLinks(CORBA::ULong i) {
    const ZUV::AreaInfo& area = map_.data[i];
    for (CORBA::ULong k = 0; k < area.links.length(); ++k) {
      const ZUV::AreaLink& link = area.links[k];
      const std::string which = "links[" + std::to_string(k) + "]";
      const auto found = positions_.find(link.id);
      if (found == positions_.end()) {
        add(i, which + " names id " + std::to_string(link.id) + ", which no area carries");
        continue;
      }
      bool linksBack = false;
      bool sameBorder = false;
      // An id may belong to several areas, so the links of all of them are searched; one link back
      // along the same border, from any carrier, is enough.
      for (CORBA::ULong n : found->second) {
        const ZUV::AreaInfo& neighbour = map_.data[n];
        for (CORBA::ULong m = 0; m < neighbour.links.length(); ++m) {
          if (neighbour.links[m].id == area.id) {
            linksBack = true;
            sameBorder = sameBorder || sameSegment(neighbour.links[m].boder, link.boder);
          }
        }
      }
      const std::string neighbourName = nameOf(map_, found->second.front());
      if (!linksBack) {
        add(i, which + " to " + neighbourName + " is not mirrored: it has no link back");
      } else if (!sameBorder) {
        add(i, which + " to " + neighbourName + " is not mirrored: its link back runs along a different border");
      }
    }
  }

  const ZUV::TimedAreaInfo& map_;
  // Positions are appended in ascending order, so front() is the first area carrying the id.
  std::unordered_map<CORBA::Long, std::vector<CORBA::ULong>> positions_;
  std::vector<std::string> warnings_;
};

}  // namespace

std::vector<std::string> mapWarnings(const ZUV::TimedAreaInfo& map) {
  return WarningCollector(map).collect();
}

}  // namespace itinerix
