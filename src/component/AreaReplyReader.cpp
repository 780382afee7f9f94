#include "component/AreaReplyReader.h"

#include <utility>

#include "component/AreasFromReply.h"

namespace itinerix {

bool AreaReplyReader::read(cdrStream& in, PlannerCache& kept, std::vector<Area>& areas) {
  RTC::Time tm;
  tm <<= in;
  CORBA::ULong count;
  count <<= in;
  // As the ORB bounds a sequence's length: each record takes an octet at least.
  if (!in.checkInputOverrun(1, count)) _CORBA_marshal_sequence_range_check_error(in);
  bool same = count == kept.areas().size();
  std::vector<Area> built;
  if (!same) {
    kept.release();
    built.reserve(count);
  }
  for (CORBA::ULong i = 0; i < count; ++i) {
    m_record <<= in;
    if (same) {
      if (convertsTo(m_record, kept.areas()[i])) continue;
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
