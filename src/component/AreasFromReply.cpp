/*
 * Turns the records of an area reply into areas, and tests a record against an existing area
 * without building a new one. Both paths go through pointOf and borderOf, so the test repeats the
 * arithmetic of the conversion and can compare its results bit for bit. Whatever areaFromRecord
 * takes from a record must also be compared in convertsTo or convertsToShape, or a changed map
 * would pass for the kept one.
 */
#include "component/AreasFromReply.h"

#include <cstring>
#include <utility>

#include "geometry/Line2.h"
#include "geometry/Vec2.h"

namespace itinerix {
namespace {

Vec2 pointOf(const RTC::Point2D& point) { return Vec2(point.x, point.y); }

Line2 borderOf(const ZUV::AreaLink& link) {
  return Line2::fromPoints(pointOf(link.boder.p1), pointOf(link.boder.p2));
}

// Bit for bit: -0 is not 0, and a NaN equals the same NaN.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool samePoint(Vec2 a, Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }

}  // namespace

Area areaFromRecord(const ZUV::AreaInfo& record) {
  std::vector<Vec2> vertices;
  vertices.reserve(record.vertexes.length());
  for (CORBA::ULong j = 0; j < record.vertexes.length(); ++j) {
    vertices.push_back(pointOf(record.vertexes[j]));
  }
  Area area(record.id, std::move(vertices));
  area.population = record.population;
  area.reserveBorders(record.links.length());
  for (CORBA::ULong k = 0; k < record.links.length(); ++k) {
    area.addBorder(record.links[k].id, borderOf(record.links[k]));
  }
  return area;
}

std::vector<Area> areasFromReply(const ZUV::TimedAreaInfo& reply) {
  std::vector<Area> areas;
  areas.reserve(reply.data.length());
  for (CORBA::ULong i = 0; i < reply.data.length(); ++i) {
    areas.push_back(areaFromRecord(reply.data[i]));
  }
  return areas;
}

bool convertsTo(const ZUV::AreaInfo& record, const Area& area) {
  return record.population == area.population && convertsToShape(record, area);
}

bool convertsToShape(const ZUV::AreaInfo& record, const Area& area) {
  // The counts come first because the loops below index the area's vertices and borders by the
  // record's lengths; an area with fewer of them would be read past its end.
  if (record.id != area.getId() || record.vertexes.length() != area.vertices.size() ||
      record.links.length() != area.borders().size()) {
    return false;
  }
  for (CORBA::ULong j = 0; j < record.vertexes.length(); ++j) {
    if (!samePoint(pointOf(record.vertexes[j]), area.vertices[j])) return false;
  }
  for (CORBA::ULong k = 0; k < record.links.length(); ++k) {
    const AreaBorder& border = area.borders()[k];
    // An area stores a direction, not a second corner, so the link is converted before it is
    // compared: p1 (1, 2) and p2 (4, 6) give base (1, 2) and direction (3, 4).
    const Line2 line = borderOf(record.links[k]);
    if (record.links[k].id != border.neighbourId || !samePoint(line.base, border.border.base) ||
        !samePoint(line.direction, border.border.direction)) {
      return false;
    }
  }
  return true;
}

}  // namespace itinerix
