#include "component/AreaReplyReader.h"

#include <utility>

#include "component/AreasFromReply.h"

namespace itinerix {
namespace {

// A sequence's length, bounded as the ORB bounds it: each element takes an
// octet at least.
CORBA::ULong readLength(cdrStream& in) {
  const CORBA::ULong length = in.unmarshalULong();
  if (!in.checkInputOverrun(1, length)) _CORBA_marshal_sequence_range_check_error(in);
  return length;
}

// What the generated unmarshalling of an AreaInfo reads, field by field in
// the same order and with the same checks, inline: the generated code calls
// out per link and per vertex, which dominates reading a large map.
void readRecord(cdrStream& in, ZUV::AreaInfo& record) {
  record.id = in.unmarshalLong();
  record.population = in.unmarshalLong();
  record.links.length(readLength(in));
  ZUV::AreaLink* link = record.links.get_buffer();
  for (CORBA::ULong k = 0; k < record.links.length(); ++k, ++link) {
    link->id = in.unmarshalLong();
    link->boder.p1.x = in.unmarshalDouble();
    link->boder.p1.y = in.unmarshalDouble();
    link->boder.p2.x = in.unmarshalDouble();
    link->boder.p2.y = in.unmarshalDouble();
  }
  record.vertexes.length(readLength(in));
  RTC::Point2D* vertex = record.vertexes.get_buffer();
  for (CORBA::ULong j = 0; j < record.vertexes.length(); ++j, ++vertex) {
    vertex->x = in.unmarshalDouble();
    vertex->y = in.unmarshalDouble();
  }
}

}  // namespace

bool AreaReplyReader::read(cdrStream& in, PlannerCache& kept, std::vector<Area>& areas) {
  RTC::Time tm;
  tm <<= in;
  const CORBA::ULong count = readLength(in);
  bool same = count == kept.areas().size();
  std::vector<Area> built;
  if (!same) {
    kept.release();
    built.reserve(count);
  }
  for (CORBA::ULong i = 0; i < count; ++i) {
    readRecord(in, m_record);
    if (same) {
      if (i + 1 < count) {
        // The kept areas lie all over the heap: fetch the next one's while
        // this one is compared.
        const Area& next = kept.areas()[i + 1];
        __builtin_prefetch(next.vertices.data());
        __builtin_prefetch(next.borders().data());
      }
      const Area& area = kept.areas()[i];
      if (convertsToShape(m_record, area)) {
        // Crowds move while the map stands: only the area's speed follows.
        if (m_record.population != area.population) kept.setPopulation(i, m_record.population);
        continue;
      }
      same = false;
      std::vector<Area> equal = kept.release();
      equal.erase(equal.begin() + i, equal.end());
      built = std::move(equal);
      built.reserve(count);
    }
    built.push_back(areaFromRecord(m_record));
  }
  if (same) return false;
  areas = std::move(built);
  return true;
}

}  // namespace itinerix
