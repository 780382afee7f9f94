/*
 * Turns one fuzz input into a sample type, a byte order and an address, then runs the codec's
 * check, its two decoders and a receive buffer over the same octets and records each disagreement
 * as a violation. runSampleInput picks a row of kTypes from the mode octet, and that row's
 * function pointer leads to runSample for the type. The answer of a decode into a fresh value is
 * the reference for the other paths. sampleInput packs what runSampleInput unpacks, so a change of
 * the mode octet must be made in both.
 */
#include "SampleFuzzInput.h"

#include <atomic>
#include <cstring>
#include <iterator>

#include "ByteReader.h"
#include "SampleValues.h"
#include "Violations.h"
#include "ports/InPortBuffer.h"

namespace itinerix {
namespace fuzz {
namespace {

using RTC::ports::ByteOrder;
using RTC::ports::CdrBytes;

// What a port's receive slot and check scratch hold from an earlier sample:
// more elements than most inputs bring, their arrays past the size from
// which the check steps over them.
constexpr CORBA::ULong kEarlierElements = 40;

std::string quoted(const std::string& answer) { return "\"" + answer + "\""; }

// An accepted value, encoded anew, is accepted and decodes to itself.
template <class T>
void checkEncodedAgain(Violations& v, const T& value, ByteOrder order, const T& earlier) {
  CdrBytes again;
  // The value came out of an accepted sample, so a failure to encode it is itself a violation. It
  // is caught here to be recorded with the others, and with no octets to read back the remaining
  // steps are skipped.
  try {
    again = RTC::ports::encodeCdr(value, order);
  } catch (const CORBA::SystemException& e) {
    v.expect(false, "the sample cannot be encoded again: " + RTC::detail::describe(e));
    return;
  }
  T back;
  const std::string reread = RTC::ports::decodeCdr(again.data(), again.size(), order, back);
  v.expect(reread.empty(), "the sample encoded again is refused: " + reread);
  v.expect(sameSample(back, value), "the sample encoded again decodes to another value");
  // The check works in a copy of the earlier sample, so the new octets meet a scratch already full
  // of other elements.
  T scratch = earlier;
  const std::string rechecked = RTC::ports::checkCdr(again.data(), again.size(), order, scratch);
  v.expect(rechecked.empty(), "the check refuses the sample encoded again: " + rechecked);
}

// A port's receive buffer takes exactly the accepted samples, and reads one
// as the value it decodes to.
template <class T>
void checkThroughABuffer(Violations& v, const unsigned char* octets, std::size_t size,
                         ByteOrder order, const T& decoded, bool accepted, const T& earlier) {
  RTC::ports::InPortBuffer<T> buffer("fuzz", RTC::ports::BufferPolicy{});
  const std::atomic<bool> abandoned{false};
  const bool stored =
      buffer.receive(octets, size, order, abandoned) == RTC::DataPortStatus::PORT_OK;
  v.expect(stored == accepted, accepted ? "the port's buffer refused an accepted sample"
                                        : "the port's buffer took a refused sample");
  // Reading makes sense only when both sides accepted: a refused sample has no decoded value to
  // compare with, and a disagreement was recorded just above.
  if (!stored || !accepted) return;
  // Starts out filled, so that elements the read failed to replace would show up in the
  // comparison.
  T read = earlier;
  v.expect(buffer.read(read) == RTC::ports::BufferResult::Ok, "a buffered sample was not read");
  v.expect(sameSample(read, decoded), "a buffered sample reads as another value");
}

// The order of calls matters: the first check leaves its traces in scratch and the second must run
// on them without a refill, and the two decodes into reused follow the same pattern. An empty
// answer means accepted.
template <class T>
std::string runSample(Violations& v, const unsigned char* octets, std::size_t size,
                      ByteOrder order) {
  T earlier;
  fillSample(earlier, kEarlierElements);
  T fresh;
  const std::string answer = RTC::ports::decodeCdrInto(octets, size, order, fresh);
  T scratch = earlier;
  const std::string checked = RTC::ports::checkCdr(octets, size, order, scratch);
  v.expect(checked == answer,
           "the check answers " + quoted(checked) + ", decoding " + quoted(answer));
  // A port's scratch and bound variable keep whatever the last sample left,
  // refused ones included.
  const std::string checkedAgain = RTC::ports::checkCdr(octets, size, order, scratch);
  v.expect(checkedAgain == checked, "a check with the scratch a check left answers " +
                                        quoted(checkedAgain) + ", the first " + quoted(checked));
  T reused = earlier;
  const std::string intoReused = RTC::ports::decodeCdrInto(octets, size, order, reused);
  v.expect(intoReused == answer, "decoding into a filled target answers " + quoted(intoReused) +
                                     ", into a fresh one " + quoted(answer));
  const std::string intoLeft = RTC::ports::decodeCdrInto(octets, size, order, reused);
  v.expect(intoLeft == answer, "decoding into the target a decode left answers " +
                                   quoted(intoLeft) + ", into a fresh one " + quoted(answer));
  T out = earlier;
  const std::string whole = RTC::ports::decodeCdr(octets, size, order, out);
  v.expect(whole == answer,
           "decodeCdr answers " + quoted(whole) + ", decodeCdrInto " + quoted(answer));
  checkThroughABuffer(v, octets, size, order, fresh, answer.empty(), earlier);
  // Only decodeCdr is held to leaving its target alone on a refusal. The targets of decodeCdrInto
  // are not compared in that case, so fresh and reused must not be relied on past this point
  // unless the answer is empty.
  if (!answer.empty()) {
    v.expect(sameSample(out, earlier), "decodeCdr changed its target on a refused sample");
    return answer;
  }
  // By now reused has been decoded into twice, so this judges the result of the second decode over
  // the first.
  v.expect(sameSample(reused, fresh), "a used target decodes to another value than a fresh one");
  v.expect(sameSample(out, fresh), "decodeCdr decodes to another value than decodeCdrInto");
  checkEncodedAgain(v, fresh, order, earlier);
  return answer;
}

// The value follows from n alone, so a seed or test that names a type, an order and n describes
// its sample fully.
template <class T>
CdrBytes encodedSample(ByteOrder order, CORBA::ULong n) {
  T value;
  fillSample(value, n);
  return RTC::ports::encodeCdr(value, order);
}

// One row per sample type. The function pointers are instantiations of the templates above with T
// gone from their signatures, which lets code that learns the type only at run time call them.
struct TypeEntry {
  SampleType type;
  const char* name;
  std::string (*run)(Violations&, const unsigned char*, std::size_t, ByteOrder);
  CdrBytes (*encoded)(ByteOrder, CORBA::ULong);
};

template <class T>
constexpr TypeEntry entry(SampleType type, const char* name) {
  return TypeEntry{type, name, runSample<T>, encodedSample<T>};
}

// In the order of SampleType.
constexpr TypeEntry kTypes[] = {
    entry<RTC::TimedDoubleSeq>(SampleType::DoubleSeq, "TimedDoubleSeq"),
    entry<RTC::TimedString>(SampleType::String, "TimedString"),
    entry<VEQ::TimedPoseVel2DSeq>(SampleType::PoseVel2DSeq, "TimedPoseVel2DSeq"),
    entry<VEQ::TimedPose2DSeq>(SampleType::Pose2DSeq, "TimedPose2DSeq"),
    entry<VEQ::TimedPose2D>(SampleType::Pose2D, "TimedPose2D"),
    entry<RTC::TimedShortSeq>(SampleType::ShortSeq, "TimedShortSeq"),
    entry<RTC::TimedFloatSeq>(SampleType::FloatSeq, "TimedFloatSeq"),
    entry<RTC::TimedLongSeq>(SampleType::LongSeq, "TimedLongSeq"),
    entry<RTC::TimedOctetSeq>(SampleType::OctetSeq, "TimedOctetSeq"),
    entry<RTC::TimedStringSeq>(SampleType::StringSeq, "TimedStringSeq"),
    entry<RTC::TimedWString>(SampleType::WString, "TimedWString"),
    entry<RTC::TimedWCharSeq>(SampleType::WCharSeq, "TimedWCharSeq"),
    entry<RTC::TimedWStringSeq>(SampleType::WStringSeq, "TimedWStringSeq"),
};
constexpr std::size_t kTypeCount = std::size(kTypes);

// Evaluated at compile time, so a row out of place stops the build instead of running one type's
// octets as another's. A new type needs its enumerator and its row at the same position.
constexpr bool inTypeOrder() {
  for (std::size_t i = 0; i < kTypeCount; ++i) {
    if (static_cast<std::size_t>(kTypes[i].type) != i) return false;
  }
  return true;
}
static_assert(inTypeOrder(), "kTypes is indexed by SampleType");

// Indexes without a modulo, unlike runSampleInput, so the type must be one of the enumerators.
const TypeEntry& entryOf(SampleType type) { return kTypes[static_cast<std::size_t>(type)]; }

// Bits 0 and 1 are flags and the type starts at bit 2. WString (10), big-endian and at an odd
// address, gives 10 << 2 | 1 | 2 = 43, and 43 >> 2 is 10 again.
constexpr std::uint8_t kBigEndian = 1;
constexpr std::uint8_t kOddAddress = 2;
constexpr int kTypeShift = 2;

}  // namespace

SampleRun runSampleInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  const std::uint8_t mode = in.u8();
  const ByteOrder order = (mode & kBigEndian) ? ByteOrder::Big : ByteOrder::Little;
  // A vector's storage starts at an even address, so one octet further is an odd one, where the
  // sample's wider numbers lie unaligned.
  const std::size_t offset = (mode & kOddAddress) ? 1 : 0;
  // A fresh block, so that the sample lies at an address of the mode's
  // choosing and not wherever the fuzzer put it.
  std::vector<unsigned char> block(offset + in.restSize());
  // With nothing left the block may be empty and its data() null, which memcpy must not be given
  // even for zero octets.
  if (in.restSize() > 0) std::memcpy(block.data() + offset, in.rest(), in.restSize());
  Violations v;
  SampleRun run;
  // Six bits hold 0 to 63 and there are 13 rows, so the modulo gives every mode octet a type: 13
  // selects TimedDoubleSeq again, and 63 selects row 11, TimedWCharSeq.
  run.answer =
      kTypes[(mode >> kTypeShift) % kTypeCount].run(v, block.data() + offset, in.restSize(), order);
  run.violations = v.take();
  return run;
}

// The type must stay below 64 to survive the shift into one octet. It is also below kTypeCount, so
// the modulo on the reading side returns it unchanged.
std::vector<std::uint8_t> sampleInput(SampleType type, ByteOrder order, const CdrBytes& octets,
                                      bool oddAddress) {
  std::vector<std::uint8_t> input;
  input.reserve(octets.size() + 1);
  input.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(type) << kTypeShift |
                                            (order == ByteOrder::Big ? kBigEndian : 0) |
                                            (oddAddress ? kOddAddress : 0)));
  input.insert(input.end(), octets.begin(), octets.end());
  return input;
}

CdrBytes soundSample(SampleType type, ByteOrder order, CORBA::ULong n) {
  return entryOf(type).encoded(order, n);
}

// Each byte order gives 13 types in two sizes and four large samples, whole and cut: 34 seeds, 68
// in all. The names matter, since the regression test takes "-cut-" in a name to mean that the
// sample must be refused.
std::vector<NamedInput> sampleSeeds() {
  struct Large {
    SampleType type;
    CORBA::ULong n;
  };
  // Well past the step-over size, well within a seed's size.
  const Large kLarge[] = {{SampleType::DoubleSeq, 1000},
                          {SampleType::PoseVel2DSeq, 150},
                          {SampleType::String, 5000},
                          {SampleType::WString, 300}};
  std::vector<NamedInput> seeds;
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    const std::string suffix = std::string("-") + RTC::ports::toString(order);
    for (const TypeEntry& t : kTypes) {
      for (CORBA::ULong n : {0u, 3u}) {
        seeds.push_back({t.name + std::string("-") + std::to_string(n) + suffix,
                         sampleInput(t.type, order, t.encoded(order, n))});
      }
    }
    for (const Large& large : kLarge) {
      const TypeEntry& t = entryOf(large.type);
      const CdrBytes octets = t.encoded(order, large.n);
      seeds.push_back(
          {t.name + std::string("-large") + suffix, sampleInput(t.type, order, octets)});
      // The counts at the front still claim the whole sample, so the octets run out inside its
      // last field. Subtracting 3 needs at least three octets, which the large samples have.
      const CdrBytes cut(octets.begin(), octets.end() - 3);
      seeds.push_back({t.name + std::string("-cut") + suffix, sampleInput(t.type, order, cut)});
    }
  }
  return seeds;
}

}  // namespace fuzz
}  // namespace itinerix
