// The fuzz entry point for data-port samples as a peer sends them: the
// octets of one sample of a port type, checked as an InPort checks a sample
// on arrival and decoded as it decodes one at read.
#ifndef ITINERIX_TESTS_FAULT_FUZZ_SAMPLEFUZZINPUT_H
#define ITINERIX_TESTS_FAULT_FUZZ_SAMPLEFUZZINPUT_H

#include <omniORB4/CORBA.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SeedCorpus.h"
#include "ports/CdrCodec.h"

namespace itinerix {
namespace fuzz {

enum class SampleType : std::uint8_t {
  DoubleSeq,
  String,
  PoseVel2DSeq,
  Pose2DSeq,
  Pose2D,
  ShortSeq,
  FloatSeq,
  LongSeq,
  OctetSeq,
  StringSeq,
  WString,
  WCharSeq,
  WStringSeq,
};

struct SampleRun {
  // The decode's answer: empty when the sample was accepted.
  std::string answer;
  // The broken invariants, empty when sound: the check (with a scratch an
  // earlier sample filled, and again with what that check left), a decode
  // into a fresh target, into one an earlier sample filled, into what that
  // decode left, and decodeCdr give the same answer; an accepted sample
  // decodes to the same value every way and again after encoding it anew,
  // and an InPort's receive buffer takes it and reads it as that value; a
  // refused one the buffer refuses too, and it leaves decodeCdr's target as
  // it was.
  std::vector<std::string> violations;
};

// Layout: a mode octet (bit 0: big-endian instead of little-endian; bit 1:
// the octets at an odd address; bits 2..7: the type, modulo the number of
// types), then the sample's octets.
SampleRun runSampleInput(const std::uint8_t* data, std::size_t size);

std::vector<std::uint8_t> sampleInput(SampleType type, RTC::ports::ByteOrder order,
                                      const RTC::ports::CdrBytes& octets, bool oddAddress = false);
// The encoding of a sound sample of n elements (see fillSample).
RTC::ports::CdrBytes soundSample(SampleType type, RTC::ports::ByteOrder order, CORBA::ULong n);

// Starting points: every type in both orders, small and empty, a large
// array of doubles, of poses and velocities, a long string and a long wide
// string, and a few cut short.
std::vector<NamedInput> sampleSeeds();

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_SAMPLEFUZZINPUT_H
