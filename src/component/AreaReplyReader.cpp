#include "component/AreaReplyReader.h"

#include <utility>

#include "component/AreasFromReply.h"

namespace itinerix {
namespace {

// The fewest octets an element takes in the encoding: a record its id,
// population and two lengths, a link its id and two points, a vertex a point.
constexpr CORBA::ULong kRecordOctets = 16;
constexpr CORBA::ULong kLinkOctets = 36;
constexpr CORBA::ULong kVertexOctets = 16;

// A sequence's length, refused unless the rest of the reply can hold that
// many elements: what is allocated for it then stays within the size of the
// reply. (The ORB counts an octet per element, and refuses such a reply only
// when it runs out of octets, after allocating for the length.)
CORBA::ULong readLength(cdrStream& in, CORBA::ULong elementOctets) {
  const CORBA::ULong length = in.unmarshalULong();
  // No GIOP message holds 4 GiB: a length beyond it is refused before the
  // product of the check could overflow.
  if (length > 0xFFFFFFFFu / elementOctets || !in.checkInputOverrun(elementOctets, length)) {
    _CORBA_marshal_sequence_range_check_error(in);
  }
  return length;
}

// What the generated unmarshalling of an AreaInfo reads, field by field in
// the same order and with the same checks, inline: the generated code calls
// out per link and per vertex, which dominates reading a large map.
void readRecord(cdrStream& in, ZUV::AreaInfo& record) {
  record.id = in.unmarshalLong();
  record.population = in.unmarshalLong();
  record.links.length(readLength(in, kLinkOctets));
  ZUV::AreaLink* link = record.links.get_buffer();
  for (CORBA::ULong k = 0; k < record.links.length(); ++k, ++link) {
    link->id = in.unmarshalLong();
    link->boder.p1.x = in.unmarshalDouble();
    link->boder.p1.y = in.unmarshalDouble();
    link->boder.p2.x = in.unmarshalDouble();
    link->boder.p2.y = in.unmarshalDouble();
  }
  record.vertexes.length(readLength(in, kVertexOctets));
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
  const CORBA::ULong count = readLength(in, kRecordOctets);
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
