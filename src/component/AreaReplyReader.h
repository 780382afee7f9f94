#ifndef ITINERIX_COMPONENT_AREAREPLYREADER_H
#define ITINERIX_COMPONENT_AREAREPLYREADER_H

#include <vector>

#include "ZUV.hh"
#include "component/PlannerCache.h"
#include "planner/Area.h"

namespace itinerix {

// Reads a getAreaInfo reply straight from its encoding into areas, against
// the areas of the kept planner: each record is read into one scratch record
// (its storage reused) and compared with the area at its position, and only
// from the first record that differs on are areas built, with the kept
// planner's equal areas moved over and the planner released. A map served
// again unchanged thus costs no allocation and no second pass, and a changed
// one never holds two maps.
class AreaReplyReader {
 public:
  // Reads a TimedAreaInfo (reply.tm is not read into anything) and returns
  // false when every record converts to the kept planner's area at its
  // position, bit for bit, and the counts agree; `areas` and the planner
  // are then left as they are. Otherwise returns true with `areas` the
  // conversion of the whole reply and no planner kept. Malformed input
  // throws as the ORB's own unmarshalling does, the planner kept or not.
  bool read(cdrStream& in, PlannerCache& kept, std::vector<Area>& areas);

  // The same for the reply of a getAreaInfo call on the service, made
  // through the ORB's call path (retries, forwarding and exceptions as for
  // the generated stub; a servant of this process is called directly).
  bool fetch(ZUV::AreaInfoService_ptr service, PlannerCache& kept, std::vector<Area>& areas);

 private:
  ZUV::AreaInfo m_record;
};

}  // namespace itinerix

#endif  // ITINERIX_COMPONENT_AREAREPLYREADER_H
