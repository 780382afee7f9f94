#include "ReplyReaderCheck.h"

#include <utility>

#include "Violations.h"
#include "component/AreaReplyReader.h"
#include "component/AreasFromReply.h"
#include "component/PlannerCache.h"

namespace itinerix {
namespace fuzz {

namespace {

// Whether reading the body against `kept` succeeds, and what it says.
bool readBody(cdrMemoryStream& body, PlannerCache& kept, std::vector<Area>& areas,
              bool& changed) {
  body.rewindInputPtr();
  try {
    changed = AreaReplyReader().read(body, kept, areas);
  } catch (const CORBA::SystemException&) {
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> checkReplyReader(cdrMemoryStream& body,
                                          const ZUV::TimedAreaInfo* decoded) {
  Violations violations;
  PlannerCache none;
  std::vector<Area> areas;
  bool changed = false;
  const bool read = readBody(body, none, areas, changed);
  violations.expect(read == (decoded != nullptr),
                    read ? "the reader read a reply the ORB refused"
                         : "the reader refused a reply the ORB decoded");
  if (!read || decoded == nullptr) return violations.take();
  // Against no planner, only a reply of no records reads as unchanged.
  bool same = changed == (decoded->data.length() != 0) && areas.size() == decoded->data.length();
  for (CORBA::ULong i = 0; same && i < decoded->data.length(); ++i) {
    same = convertsTo(decoded->data[i], areas[i]);
  }
  violations.expect(same, "the reader's areas differ from the ORB's reply's");
  PlannerCache kept;
  // Any parameters: the reading does not depend on them.
  kept.replace(std::move(areas), 0.5, 0.341);
  std::vector<Area> again;
  violations.expect(readBody(body, kept, again, changed) && !changed,
                    "the same reply read again is not unchanged");
  return violations.take();
}

}  // namespace fuzz
}  // namespace itinerix
