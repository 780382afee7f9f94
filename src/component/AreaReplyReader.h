#ifndef ITINERIX_COMPONENT_AREAREPLYREADER_H
#define ITINERIX_COMPONENT_AREAREPLYREADER_H

#include <vector>

#include "ZUV.hh"
#include "component/PlannerCache.h"
#include "planner/Area.h"

namespace itinerix {

// Reads a getAreaInfo reply straight from its encoding into areas, against
// the areas of the kept planner: each record is read into one scratch record
// (its storage reused) and compared with the area at its position. A record
// that differs in its population alone updates the kept planner's area (its
// index stays valid); from the first record whose id, corners or links
// differ on, areas are built, with the kept planner's areas before it moved
// over and the planner released. A map served again unchanged, or with new
// person counts only, thus costs no allocation and no second pass, and a
// changed one never holds two maps.
class AreaReplyReader {
 public:
  // Reads a TimedAreaInfo (reply.tm is not read into anything) and returns
  // false when the counts agree and every record converts to the kept
  // planner's area at its position, bit for bit, but for populations, which
  // are then set in the planner; `areas` is left as it is. Otherwise returns
  // true with `areas` the conversion of the whole reply and no planner kept.
  // Malformed input throws as the ORB's own unmarshalling does; the planner,
  // if still kept, then has some of the reply's populations, which the next
  // read compares against as against any other.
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
