#ifndef ITINERIX_TESTS_FAULT_FUZZ_REPLYREADERCHECK_H
#define ITINERIX_TESTS_FAULT_FUZZ_REPLYREADERCHECK_H

#include <omniORB4/CORBA.h>

#include <string>
#include <vector>

#include "ZUV.hh"

namespace itinerix {
namespace fuzz {

// The component reads replies with a reader of its own: on the octets the
// ORB's unmarshalling refused it must refuse too, and on those it decoded
// into `decoded` it must give the same areas, and find the same octets
// unchanged when read again against the planner over them. `body` is read
// from its start (rewound here).
std::vector<std::string> checkReplyReader(cdrMemoryStream& body,
                                          const ZUV::TimedAreaInfo* decoded);

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_REPLYREADERCHECK_H
