#include "MapFamilies.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "geometry/Line2.h"

namespace itinerix {
namespace reference {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct AreaDraft {
  int id = 0;
  int population = 0;
  std::vector<Vec2> corners;
  std::vector<std::pair<int, Line2>> links;
};

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : m_rng(seed) {}

  double uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(m_rng);
  }
  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
  bool chance(double p) { return uniform(0, 1) < p; }
  template <class T>
  const T& pick(const std::vector<T>& values) {
    return values[static_cast<std::size_t>(integer(0, static_cast<int>(values.size()) - 1))];
  }

  // A jittered grid whose cells share corners exactly; ids start at idBase.
  std::vector<AreaDraft> grid(int columns, int rows, double cell, double jitter, int idBase,
                              bool snapToHalves) {
    std::vector<Vec2> lattice;
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c <= columns; ++c) {
        double x = c * cell + uniform(-jitter, jitter) * cell;
        double y = r * cell + uniform(-jitter, jitter) * cell;
        if (snapToHalves) {
          x = std::round(x * 2) / 2;
          y = std::round(y * 2) / 2;
        }
        lattice.emplace_back(x, y);
      }
    }
    auto corner = [&](int c, int r) {
      return lattice[static_cast<std::size_t>(r * (columns + 1) + c)];
    };
    std::vector<AreaDraft> drafts;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        AreaDraft d;
        d.id = idBase + r * columns + c;
        const Vec2 a = corner(c, r), b = corner(c + 1, r), e = corner(c + 1, r + 1),
                   f = corner(c, r + 1);
        d.corners = {a, b, e, f};
        if (chance(0.15)) {
          // A corner on a straight run, at the midpoint of the south edge.
          d.corners.insert(d.corners.begin() + 1, Vec2(0.5 * (a.x + b.x), 0.5 * (a.y + b.y)));
        }
        if (r > 0) d.links.emplace_back(d.id - columns, Line2::fromPoints(a, b));
        if (c + 1 < columns) d.links.emplace_back(d.id + 1, Line2::fromPoints(b, e));
        if (r + 1 < rows) d.links.emplace_back(d.id + columns, Line2::fromPoints(e, f));
        if (c > 0) d.links.emplace_back(d.id - 1, Line2::fromPoints(f, a));
        drafts.push_back(std::move(d));
      }
    }
    return drafts;
  }

  std::mt19937 m_rng;
};

std::vector<Area> build(const std::vector<AreaDraft>& drafts) {
  std::vector<Area> areas;
  for (const AreaDraft& d : drafts) {
    Area area(d.id, d.corners);
    area.population = d.population;
    for (const auto& link : d.links) {
      area.addBorder(link.first, link.second);
    }
    areas.push_back(std::move(area));
  }
  return areas;
}

void populate(Generator& g, std::vector<AreaDraft>& drafts, double crowdedShare) {
  for (AreaDraft& d : drafts) {
    d.population = g.chance(crowdedShare) ? g.integer(20, 400) : g.integer(0, 3);
  }
}

void damageLinks(Generator& g, std::vector<AreaDraft>& drafts, int idSpan) {
  for (AreaDraft& d : drafts) {
    std::vector<std::pair<int, Line2>> links;
    for (const auto& link : d.links) {
      if (g.chance(0.15)) {
        continue;  // unmirrored: the neighbour may still list this area
      }
      Line2 border = link.second;
      if (g.chance(0.1)) {
        border = Line2::fromPoints(border.midpoint(), border.midpoint());  // zero length
      } else if (g.chance(0.1)) {
        border.direction.x *= 0.01;  // short
        border.direction.y *= 0.01;
      }
      links.emplace_back(link.first, border);
      if (g.chance(0.1)) {
        links.emplace_back(link.first, border.reversed());  // a second entry, other midpoint
        links.back().second.direction.x *= 0.5;
      }
    }
    if (g.chance(0.2)) {
      links.emplace_back(g.integer(-5, idSpan + 5), Line2::fromPoints(d.corners[0], d.corners[1]));
    }
    if (g.chance(0.05)) {
      links.clear();
    }
    d.links = std::move(links);
  }
}

void damageIds(Generator& g, std::vector<AreaDraft>& drafts) {
  for (AreaDraft& d : drafts) {
    if (g.chance(0.25)) {
      d.id = g.pick(drafts).id;
    }
  }
}

void damageOutlines(Generator& g, std::vector<AreaDraft>& drafts) {
  for (AreaDraft& d : drafts) {
    const Vec2 a = d.corners[0];
    switch (g.integer(0, 9)) {
      case 0:  // a corner repeated
        d.corners.insert(d.corners.begin() + 1, d.corners[1]);
        break;
      case 1:  // a reflex corner
        d.corners.insert(d.corners.begin() + 1,
                         Vec2(0.5 * (a.x + d.corners[1].x) + 0.1 * (d.corners[2].x - a.x),
                              0.5 * (a.y + d.corners[1].y) + 0.3 * (d.corners[2].y - a.y)));
        break;
      case 2:  // too few corners
        d.corners.resize(static_cast<std::size_t>(g.integer(0, 2)));
        break;
      case 3:  // reversed orientation
        std::reverse(d.corners.begin(), d.corners.end());
        break;
      case 4:  // all on one line
        d.corners = {a, Vec2(a.x + 1, a.y), Vec2(a.x + 2, a.y)};
        break;
      case 5:  // a straight run whose arc cosine is NaN
        d.corners = {a, Vec2(a.x + 1, a.y + 5), Vec2(a.x + 2, a.y + 10), Vec2(a.x - 3, a.y + 10)};
        break;
      case 6:  // a bow tie
        std::swap(d.corners[1], d.corners[2]);
        break;
      default:
        break;
    }
  }
}

void overlapping(Generator& g, std::vector<AreaDraft>& drafts, int count) {
  for (int k = 0; k < count; ++k) {
    AreaDraft d;
    d.id = 1000 + k;
    const double x = g.uniform(-2, 30), y = g.uniform(-2, 30), w = g.uniform(0.5, 15),
                 h = g.uniform(0.5, 15);
    d.corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    d.population = g.integer(0, 5);
    drafts.push_back(d);
  }
  // Link the overlapping areas at random to each other and to the grid.
  for (AreaDraft& d : drafts) {
    if (g.chance(0.3)) {
      const AreaDraft& other = g.pick(drafts);
      d.links.emplace_back(other.id,
                           Line2::fromPoints(other.corners.empty() ? Vec2() : other.corners[0],
                                             d.corners.empty() ? Vec2(1, 1) : d.corners[0]));
    }
  }
}

AreaDraft boxDraft(int id, double x0, double y0, double x1, double y1) {
  AreaDraft d;
  d.id = id;
  d.corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  return d;
}

void insertAtRandom(Generator& g, std::vector<AreaDraft>& drafts, AreaDraft d) {
  drafts.insert(drafts.begin() + g.integer(0, static_cast<int>(drafts.size())), std::move(d));
}

// Areas whose extent, area or edge products overflow: a square near the
// ends of the double range, an outline with one such corner, and a link to
// the square.
void hugeAreas(Generator& g, std::vector<AreaDraft>& drafts) {
  const double h = g.pick(std::vector<double>{1.5e308, 1e308, 1.7976931348623157e308, 1e200});
  AreaDraft square = boxDraft(900, -h, -h, h, h);
  square.population = g.integer(0, 3);
  if (!drafts.empty() && g.chance(0.5)) {
    const AreaDraft& neighbour = g.pick(drafts);
    if (neighbour.corners.size() >= 2) {
      square.links.emplace_back(neighbour.id,
                                Line2::fromPoints(neighbour.corners[0], neighbour.corners[1]));
    }
  }
  insertAtRandom(g, drafts, square);
  AreaDraft spike = boxDraft(901, 0, 0, 1, 1);
  spike.corners[2] = Vec2(h, g.chance(0.5) ? h : -h);
  insertAtRandom(g, drafts, spike);
}

// Corners that are infinite or NaN, in some areas and some borders.
void nonFiniteCorners(Generator& g, std::vector<AreaDraft>& drafts) {
  const std::vector<double> values{kInf, -kInf, kNaN};
  for (AreaDraft& d : drafts) {
    if (!d.corners.empty() && g.chance(0.2)) {
      Vec2& corner = d.corners[static_cast<std::size_t>(
          g.integer(0, static_cast<int>(d.corners.size()) - 1))];
      (g.chance(0.5) ? corner.x : corner.y) = g.pick(values);
    }
    if (!d.links.empty() && g.chance(0.1)) {
      d.links.front().second.base.x = g.pick(values);
    }
  }
}

// One large hall beside the grid of small rooms, linked to the rooms along
// its side: its box covers many grid cells of the point index.
void hall(Generator& g, std::vector<AreaDraft>& drafts, int columns, int rows, double cell,
          int idBase) {
  const double x0 = columns * cell * 1.2;
  const double height = rows * cell * g.uniform(0.3, 1.0);
  AreaDraft d = boxDraft(idBase + columns * rows, x0, 0, x0 + columns * cell, height);
  d.population = g.integer(0, 40);
  // Only the rooms of the last column stay linked, among themselves and to
  // the hall, which keeps the literal search over this many areas short.
  for (AreaDraft& room : drafts) {
    if ((room.id - idBase) % columns != columns - 1) {
      room.links.clear();
      continue;
    }
    d.links.emplace_back(room.id, Line2::fromPoints(room.corners[1], room.corners[2]));
    room.links.emplace_back(d.id, Line2::fromPoints(room.corners[2], room.corners[1]));
  }
  insertAtRandom(g, drafts, d);
}

// Areas that cover the whole map, at random places in the list.
void spanning(Generator& g, std::vector<AreaDraft>& drafts, double extent, int count) {
  for (int k = 0; k < count; ++k) {
    const double margin = g.uniform(0, 0.5) * extent;
    AreaDraft d = boxDraft(2000 + k, -margin, -margin, extent + margin, extent + margin);
    d.population = g.integer(0, 50);
    if (!drafts.empty()) {
      const AreaDraft& other = g.pick(drafts);
      if (!other.corners.empty()) {
        d.links.emplace_back(other.id, Line2::fromPoints(other.corners[0], Vec2(0, 0)));
      }
    }
    insertAtRandom(g, drafts, d);
  }
}

// Slivers and specks: areas far thinner or smaller than the map.
void thinAndSmall(Generator& g, std::vector<AreaDraft>& drafts, double extent) {
  const int count = g.integer(1, 8);
  for (int k = 0; k < count; ++k) {
    const double x = g.uniform(0, extent), y = g.uniform(0, extent);
    const double size = extent * g.pick(std::vector<double>{1e-9, 1e-12, 1e-15, 1e-20});
    AreaDraft d = g.chance(0.5) ? boxDraft(3000 + k, x, y, x + 0.5 * extent, y + size)
                                : boxDraft(3000 + k, x, y, x + size, y + size);
    insertAtRandom(g, drafts, d);
  }
}

// Random triangles and quadrilaterals over the map: convexity decided for
// any outline, near-degenerate ones included.
void randomOutlines(Generator& g, std::vector<AreaDraft>& drafts, double extent) {
  for (int k = 0; k < 30; ++k) {
    AreaDraft d;
    d.id = 4000 + k;
    const int corners = g.integer(3, 4);
    for (int c = 0; c < corners; ++c) {
      d.corners.emplace_back(g.uniform(0, extent), g.uniform(0, extent));
    }
    insertAtRandom(g, drafts, d);
  }
}

void addPoints(Generator& g, Scenario& s, double extent) {
  for (const Area& area : s.areas) {
    for (const Vec2& v : area.vertices) {
      if (g.chance(0.3)) s.points.push_back(v);
    }
    for (const AreaBorder& b : area.borders()) {
      if (g.chance(0.3)) s.points.push_back(b.border.midpoint());
      if (g.chance(0.1)) s.points.push_back(b.border.base);
    }
    if (g.chance(0.3)) s.points.push_back(area.centroid);
  }
  for (int k = 0; k < 12; ++k) {
    s.points.emplace_back(g.uniform(-0.1 * extent, 1.1 * extent),
                          g.uniform(-0.1 * extent, 1.1 * extent));
  }
  if (g.chance(0.2)) s.points.emplace_back(kNaN, 1);
  if (g.chance(0.2)) s.points.emplace_back(kInf, -kInf);
  if (g.chance(0.2)) s.points.emplace_back(1e300, 3);
  if (g.chance(0.2)) s.points.emplace_back(-1e18, 0.5 * extent);
  if (g.chance(0.2)) s.points.emplace_back(-1e307, 1.5e308);
  if (g.chance(0.2)) s.points.emplace_back(3 * extent, 0.1 * extent);
  // Keep the pair loop of the test small.
  while (s.points.size() > 40) {
    s.points.erase(s.points.begin() + g.integer(0, static_cast<int>(s.points.size()) - 1));
  }
}

}  // namespace

Scenario makeScenario(std::uint32_t seed) {
  Generator g(seed);
  Scenario s;
  // Many small rooms for the hall family, so that the hall covers many index cells.
  const bool manyRooms = seed % kFamilyCount == 11;
  const int columns = manyRooms ? g.integer(14, 20) : g.integer(1, 8);
  const int rows = manyRooms ? g.integer(14, 20) : g.integer(1, 8);
  // Scales far from one metre, where products overflow or underflow, only in their own family.
  const double cell = seed % kFamilyCount == 8
                          ? g.pick(std::vector<double>{1e150, 1e-150, 1e300, 1e-300, 1e100, 1e-100})
                          : g.pick(std::vector<double>{1.0, 2.5, 10.0, 0.1});
  const bool snap = g.chance(0.3);  // snapped corners make straight runs and parallel chords
  const int idBase = g.integer(-3, 3);
  const double extent = cell * std::max(columns, rows);
  std::vector<AreaDraft> drafts =
      g.grid(columns, rows, cell, snap ? 0.0 : g.uniform(0, 0.2), idBase, snap);
  populate(g, drafts, g.chance(0.5) ? 0.0 : 0.2);

  switch (seed % kFamilyCount) {
    case 0:
      s.family = "grid";
      break;
    case 1:
      s.family = "links";
      damageLinks(g, drafts, columns * rows);
      break;
    case 2:
      s.family = "ids";
      damageIds(g, drafts);
      break;
    case 3:
      s.family = "outlines";
      damageOutlines(g, drafts);
      break;
    case 4:
      s.family = "overlaps";
      overlapping(g, drafts, g.integer(1, 8));
      break;
    case 5:
      s.family = "speeds";
      s.robotVelocity = g.pick(std::vector<double>{0.5, 0.0, -0.1, kNaN, 1e-300, 2.0});
      s.constB = g.pick(std::vector<double>{0.341, 0.0, -1.0, kNaN, 1e300});
      damageOutlines(g, drafts);
      break;
    case 6:
      s.family = "everything";
      damageLinks(g, drafts, columns * rows);
      damageIds(g, drafts);
      damageOutlines(g, drafts);
      overlapping(g, drafts, g.integer(0, 3));
      break;
    case 7:
      s.family = "populations";
      for (AreaDraft& d : drafts) {
        d.population = g.pick(std::vector<int>{0, 1, -1, 7, 1000000, -2147483647 - 1});
      }
      break;
    case 8:
      s.family = "scales";
      randomOutlines(g, drafts, extent);
      if (g.chance(0.5)) damageOutlines(g, drafts);
      break;
    case 9:
      s.family = "huge";
      hugeAreas(g, drafts);
      break;
    case 10:
      s.family = "nonfinite";
      nonFiniteCorners(g, drafts);
      break;
    case 11:
      s.family = "hall";
      hall(g, drafts, columns, rows, cell, idBase);
      break;
    case 12:
      s.family = "spanning";
      spanning(g, drafts, extent, g.integer(1, 3));
      break;
    default:
      s.family = "thin";
      thinAndSmall(g, drafts, extent);
      break;
  }
  s.safetyRadius = g.pick(std::vector<double>{1.0, 0.0, 0.25 * cell, 5.0, 1e-9});
  s.goalHeading = g.uniform(-3, 3);
  s.areas = build(drafts);
  // The hall lies beside the rooms, up to 2.2 room-grid widths out.
  addPoints(g, s, manyRooms ? 2.4 * extent : extent);
  return s;
}

}  // namespace reference
}  // namespace itinerix
