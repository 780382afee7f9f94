#ifndef ITINERIX_TESTS_FAULT_FUZZ_FUZZINPUT_H
#define ITINERIX_TESTS_FAULT_FUZZ_FUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CycleParams.h"
#include "PlanningCycle.h"
#include "ZUV.hh"

namespace itinerix {
namespace fuzz {

// Layout of one fuzz input: a mode octet, the cycle parameters
// (CycleParams.h), then the map: either a ZUV::TimedAreaInfo in CDR (as the
// reply body of getAreaInfo arrives: alignment from the body's first octet,
// byte order from the mode octet) or the octets of readStructuralMap.
enum ModeBits : std::uint8_t { kStructural = 1, kBigEndian = 2 };

struct FuzzOutcome {
  bool decoded = false;   // false: the CDR was rejected (never planned)
  std::string rejection;  // the ORB's exception when not decoded
  CycleReport report;     // when decoded
};

FuzzOutcome runFuzzInput(const std::uint8_t* data, std::size_t size);

// Hand-made inputs: the reply in CDR in the given byte order, or a structural
// map's octets as they are.
std::vector<std::uint8_t> cdrInput(const CycleParams& params, const ZUV::TimedAreaInfo& reply,
                                   bool bigEndian);
// Any body, sound or not, behind the header.
std::vector<std::uint8_t> rawCdrInput(const CycleParams& params,
                                      const std::vector<std::uint8_t>& body, bool bigEndian);
std::vector<std::uint8_t> structuralInput(const CycleParams& params,
                                          const std::vector<std::uint8_t>& mapOctets);

// The reply body in CDR, as omniORB marshals it.
std::vector<std::uint8_t> encodeReply(const ZUV::TimedAreaInfo& reply, bool bigEndian);

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_FUZZINPUT_H
