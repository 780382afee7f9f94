#ifndef ITINERIX_COMPONENT_AREASFROMREPLY_H
#define ITINERIX_COMPONENT_AREASFROMREPLY_H

#include <vector>

#include "ZUV.hh"
#include "planner/Area.h"

namespace itinerix {

// One Area per record of reply.data, in reply order: the record's id and
// vertices (no closing vertex added), its population, and one border per
// link in link order (base p1, direction p2 - p1). Nothing is validated or
// reordered; reply.tm is not read. The result refers to nothing in the reply.
std::vector<Area> areasFromReply(const ZUV::TimedAreaInfo& reply);

// Whether areasFromReply(reply) would give areas equal to these bit for bit
// (ids, populations, vertices, borders), without building them.
bool convertsTo(const ZUV::TimedAreaInfo& reply, const std::vector<Area>& areas);

}  // namespace itinerix

#endif  // ITINERIX_COMPONENT_AREASFROMREPLY_H
