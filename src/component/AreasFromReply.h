#ifndef ITINERIX_COMPONENT_AREASFROMREPLY_H
#define ITINERIX_COMPONENT_AREASFROMREPLY_H

#include <vector>

#include "ZUV.hh"
#include "planner/Area.h"

namespace itinerix {

// The Area of one record: its id and vertices (no closing vertex added), its
// population, and one border per link in link order (base p1, direction
// p2 - p1). Nothing is validated or reordered. The result refers to nothing
// in the record.
Area areaFromRecord(const ZUV::AreaInfo& record);

// One Area per record of reply.data, in reply order; reply.tm is not read.
std::vector<Area> areasFromReply(const ZUV::TimedAreaInfo& reply);

// Whether areaFromRecord(record) would give an area equal to this one bit
// for bit (id, population, vertices, borders), without building it.
bool convertsTo(const ZUV::AreaInfo& record, const Area& area);
// The same for all but the population: id, vertices and borders.
bool convertsToShape(const ZUV::AreaInfo& record, const Area& area);

}  // namespace itinerix

#endif  // ITINERIX_COMPONENT_AREASFROMREPLY_H
