#include "component/AreasFromReply.h"

#include <utility>

#include "geometry/Line2.h"
#include "geometry/Vec2.h"

namespace itinerix {

std::vector<Area> areasFromReply(const ZUV::TimedAreaInfo& reply) {
  std::vector<Area> areas;
  areas.reserve(reply.data.length());
  for (CORBA::ULong i = 0; i < reply.data.length(); ++i) {
    const ZUV::AreaInfo& record = reply.data[i];
    std::vector<Vec2> vertices;
    vertices.reserve(record.vertexes.length());
    for (CORBA::ULong j = 0; j < record.vertexes.length(); ++j) {
      vertices.emplace_back(record.vertexes[j].x, record.vertexes[j].y);
    }
    // Built in place: the vertex list and the area are moved, never copied.
    areas.emplace_back(record.id, std::move(vertices));
    Area& area = areas.back();
    area.population = record.population;
    area.reserveBorders(record.links.length());
    for (CORBA::ULong k = 0; k < record.links.length(); ++k) {
      const ZUV::AreaLink& link = record.links[k];
      area.addBorder(link.id, Line2::fromPoints(Vec2(link.boder.p1.x, link.boder.p1.y),
                                                Vec2(link.boder.p2.x, link.boder.p2.y)));
    }
  }
  return areas;
}

}  // namespace itinerix
