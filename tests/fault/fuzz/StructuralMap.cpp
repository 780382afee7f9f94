#include "StructuralMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace itinerix {
namespace fuzz {

// Octets, in order:
//   area count (mod kMaxStructuralAreas + 1), then per area:
//     id kind (mod 5): index + 1 | index | raw i32 | extreme | previous id
//     population: i8, or 127 followed by a raw i32
//     shape (mod kShapeCount) and its data: Regular takes a u16 corner count,
//       Explicit a count (mod 12) and that many x, y numbers
//     corruptions (mod 4): vertex u16, then x, y numbers replacing it
//     links (mod 8): kind (mod 4) and its data:
//       grid neighbour: direction (mod 4) -> the shared edge, target by position
//       self: border x1, y1, x2, y2
//       raw id: i32, border x1, y1, x2, y2
//       area index: u8, zero-length border at that area's first corner
namespace {

struct Cell {
  double x0;
  double y0;
};

Cell cellOf(int index) {
  return Cell{(index % kGridColumns) * kCellSize, (index / kGridColumns) * kCellSize};
}

RTC::Point2D point(double x, double y) {
  RTC::Point2D p;
  p.x = x;
  p.y = y;
  return p;
}

void setCorners(ZUV::AreaInfo& area, const std::vector<RTC::Point2D>& corners) {
  area.vertexes.length(static_cast<CORBA::ULong>(corners.size()));
  for (std::size_t j = 0; j < corners.size(); ++j) {
    area.vertexes[static_cast<CORBA::ULong>(j)] = corners[j];
  }
}

// Counter-clockwise from the lower-left corner.
std::vector<RTC::Point2D> cellCorners(int index) {
  const Cell c = cellOf(index);
  return {point(c.x0, c.y0), point(c.x0 + kCellSize, c.y0),
          point(c.x0 + kCellSize, c.y0 + kCellSize), point(c.x0, c.y0 + kCellSize)};
}

// A regular polygon inscribed in the cell; its corners lie on a circle, so
// near-straight runs at high corner counts exercise the NaN angle case.
std::vector<RTC::Point2D> regularCorners(int index, CORBA::ULong count) {
  const Cell c = cellOf(index);
  const double r = kCellSize / 2;
  std::vector<RTC::Point2D> corners;
  corners.reserve(count);
  for (CORBA::ULong k = 0; k < count; ++k) {
    const double a = 2 * 3.14159265358979323846 * k / count;
    corners.push_back(point(c.x0 + r + r * std::cos(a), c.y0 + r + r * std::sin(a)));
  }
  return corners;
}

std::int32_t extremeId(std::uint8_t selector) {
  static const std::int32_t kIds[5] = {std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max(), -1, 0, -2};
  return kIds[selector % 5];
}

std::int32_t readId(ByteReader& in, int index, std::int32_t previous) {
  switch (in.u8() % 5) {
    case 0:
      return index + 1;
    case 1:
      return index;
    case 2:
      return in.i32();
    case 3:
      return extremeId(in.u8());
    default:
      return previous;
  }
}

std::int32_t readPopulation(ByteReader& in) {
  const auto small = static_cast<std::int8_t>(in.u8());
  return small == 127 ? in.i32() : small;
}

// The shared edge with the neighbour in direction 0..3 (south, east, north,
// west), in the area's own counter-clockwise order; -1 when off the grid.
int neighbourIndex(int index, int direction) {
  const int column = index % kGridColumns;
  switch (direction) {
    case 0:
      return index >= kGridColumns ? index - kGridColumns : -1;
    case 1:
      return column + 1 < kGridColumns ? index + 1 : -1;
    case 2:
      return index + kGridColumns;
    default:
      return column > 0 ? index - 1 : -1;
  }
}

ZUV::BorderLine border(RTC::Point2D p1, RTC::Point2D p2) {
  ZUV::BorderLine b;
  b.p1 = p1;
  b.p2 = p2;
  return b;
}

ZUV::BorderLine readBorder(ByteReader& in) {
  const double x1 = in.number();
  const double y1 = in.number();
  const double x2 = in.number();
  const double y2 = in.number();
  return border(point(x1, y1), point(x2, y2));
}

// A link whose target id is known only once every area has its id.
struct PendingLink {
  int area;
  CORBA::ULong link;
  int targetIndex;
};

std::vector<RTC::Point2D> readShape(ByteReader& in, int index, CORBA::ULong& budget) {
  std::vector<RTC::Point2D> corners;
  switch (static_cast<Shape>(in.u8() % kShapeCount)) {
    case Shape::Cell:
      corners = cellCorners(index);
      break;
    case Shape::ReversedCell:
      corners = cellCorners(index);
      std::reverse(corners.begin(), corners.end());
      break;
    case Shape::Regular:
      corners = regularCorners(index, 3 + in.u16() % 2048);
      break;
    case Shape::Huge:
      corners = regularCorners(index, budget >= kHugeCorners ? kHugeCorners : 3);
      break;
    case Shape::Explicit: {
      const int count = in.u8() % 12;
      for (int k = 0; k < count; ++k) {
        const double x = in.number();
        corners.push_back(point(x, in.number()));
      }
      break;
    }
    case Shape::Empty:
      break;
  }
  if (corners.size() > budget) corners.resize(budget);
  budget -= static_cast<CORBA::ULong>(corners.size());
  return corners;
}

}  // namespace

ZUV::TimedAreaInfo readStructuralMap(ByteReader& in) {
  ZUV::TimedAreaInfo reply;
  reply.tm.sec = 0;
  reply.tm.nsec = 0;
  const int count = in.u8() % (kMaxStructuralAreas + 1);
  reply.data.length(static_cast<CORBA::ULong>(count));
  CORBA::ULong budget = kCornerBudget;
  std::vector<PendingLink> pending;
  std::int32_t previousId = 0;
  for (int i = 0; i < count; ++i) {
    ZUV::AreaInfo& area = reply.data[static_cast<CORBA::ULong>(i)];
    area.id = readId(in, i, previousId);
    previousId = area.id;
    area.population = readPopulation(in);
    std::vector<RTC::Point2D> corners = readShape(in, i, budget);
    const int corruptions = in.u8() % 4;
    for (int k = 0; k < corruptions && !corners.empty(); ++k) {
      RTC::Point2D& corner = corners[in.u16() % corners.size()];
      corner.x = in.number();
      corner.y = in.number();
    }
    setCorners(area, corners);

    const CORBA::ULong links = in.u8() % 8;
    area.links.length(links);
    for (CORBA::ULong k = 0; k < links; ++k) {
      ZUV::AreaLink& link = area.links[k];
      switch (in.u8() % 4) {
        case 0: {
          const int direction = in.u8() % 4;
          const std::vector<RTC::Point2D> own = cellCorners(i);
          link.boder = border(own[direction], own[(direction + 1) % 4]);
          const int target = neighbourIndex(i, direction);
          link.id = -1;
          if (target >= 0) pending.push_back(PendingLink{i, k, target});
          break;
        }
        case 1:
          link.id = area.id;
          link.boder = readBorder(in);
          break;
        case 2:
          link.id = in.i32();
          link.boder = readBorder(in);
          break;
        default: {
          const int target = in.u8() % count;
          const std::vector<RTC::Point2D> other = cellCorners(target);
          link.boder = border(other[0], other[0]);
          link.id = -1;
          pending.push_back(PendingLink{i, k, target});
          break;
        }
      }
    }
  }
  for (const PendingLink& p : pending) {
    // A grid neighbour past the last area keeps the id that no area carries.
    if (p.targetIndex < count) {
      reply.data[static_cast<CORBA::ULong>(p.area)].links[p.link].id =
          reply.data[static_cast<CORBA::ULong>(p.targetIndex)].id;
    } else {
      reply.data[static_cast<CORBA::ULong>(p.area)].links[p.link].id = p.targetIndex + 1;
    }
  }
  return reply;
}

}  // namespace fuzz
}  // namespace itinerix
