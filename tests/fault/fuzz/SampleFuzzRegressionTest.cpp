// The data-port sample fuzz entry point over its seeds and hand-made hostile
// samples: arrays cut short or followed by more octets, of doubles at and
// past the size from which the arrival check steps over them and of shorter
// numbers of that many octets; counts whose octet total wraps in 32 bits;
// strings without their null; wide strings of an odd length, with the other
// byte-order mark or a lone surrogate; NaN payloads. The ORB comes from
// MiddlewareFuzzRegressionTest's environment.
#include <gtest/gtest.h>

#include <cstring>

#include "SampleFuzzInput.h"
#include "Violations.h"
#include "support/CaseName.h"

namespace itinerix {
namespace fuzz {
namespace {

using itinerix::test::operator<<;
using RTC::ports::ByteOrder;
using RTC::ports::CdrBytes;

bool isCut(const std::string& seedName) { return seedName.find("-cut-") != std::string::npos; }

TEST(SampleFuzzSeeds, SoundSeedsAreAcceptedAndCutOnesRefused) {
  for (const NamedInput& seed : sampleSeeds()) {
    SCOPED_TRACE(seed.name);
    const SampleRun run = runSampleInput(seed.bytes.data(), seed.bytes.size());
    EXPECT_EQ(joinedLines(run.violations), "");
    EXPECT_EQ(run.answer.empty(), !isCut(seed.name)) << run.answer;
  }
}

CdrBytes sound(SampleType type, CORBA::ULong n, ByteOrder order = ByteOrder::Little) {
  return soundSample(type, order, n);
}

CdrBytes cut(CdrBytes octets, std::size_t by) {
  octets.resize(octets.size() - by);
  return octets;
}

CdrBytes oneOctetMore(CdrBytes octets) {
  octets.push_back(0);
  return octets;
}

std::vector<std::uint8_t> little(SampleType type, const CdrBytes& octets) {
  return sampleInput(type, ByteOrder::Little, octets);
}

void putLittle32(CdrBytes& octets, std::size_t at, CORBA::ULong v) {
  for (int i = 0; i < 4; ++i) octets[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A Time, then a first sequence or string claiming count elements, then
// eight octets.
CdrBytes claiming(CORBA::ULong count) {
  CdrBytes octets(20, 0);
  putLittle32(octets, 8, count);
  return octets;
}

// Where the data sequence's count of a planner's sequence record lies: after
// the Time and n ids.
std::size_t dataCountAt(CORBA::ULong n) { return 8 + 4 + 4 * std::size_t{n}; }

CdrBytes poseVelocitiesCountingOneMore() {
  CdrBytes octets = sound(SampleType::PoseVel2DSeq, 150);
  putLittle32(octets, dataCountAt(150), 151);
  return octets;
}

CdrBytes longStringWithoutItsNull() {
  CdrBytes octets = sound(SampleType::String, 5000);
  octets.back() = 'x';
  return octets;
}

CdrBytes stringWithAnInnerNull() {
  CdrBytes octets = sound(SampleType::String, 10);
  octets[12 + 3] = 0;
  return octets;
}

// Signalling and quiet NaNs with payloads, an infinity and a negative zero.
CdrBytes unusualDoubles() {
  CdrBytes octets = sound(SampleType::DoubleSeq, 4);
  const std::uint64_t bits[] = {0x7ff0000000000001u, 0xfff8deadbeef0001u, 0x7ff0000000000000u,
                                0x8000000000000000u};
  std::memcpy(octets.data() + 16, bits, sizeof bits);  // after the Time, count and padding
  return octets;
}

// A wide string's octet count, its byte-order mark and its units follow the
// Time (little-endian units, whatever the stream's order).
constexpr std::size_t kWideCountAt = 8;
constexpr std::size_t kWideMarkAt = 12;
constexpr std::size_t kWideUnitsAt = 14;

CdrBytes wideStringWithUnit(CORBA::UShort unit) {
  CdrBytes octets = sound(SampleType::WString, 3);
  octets[kWideUnitsAt + 2] = static_cast<unsigned char>(unit);
  octets[kWideUnitsAt + 3] = static_cast<unsigned char>(unit >> 8);
  return octets;
}

CdrBytes wideStringOfAnOddCount() {
  CdrBytes octets = cut(sound(SampleType::WString, 3), 1);
  putLittle32(octets, kWideCountAt, 7);
  return octets;
}

CdrBytes wideStringMarkedBigEndian() {
  CdrBytes octets = sound(SampleType::WString, 3);
  std::swap(octets[kWideMarkAt], octets[kWideMarkAt + 1]);
  return octets;
}

struct HostileSample {
  const char* name;
  std::vector<std::uint8_t> (*input)();
  bool accepted;
};

const HostileSample kHostileSamples[] = {
    {"NoOctetsAtAll", [] { return std::vector<std::uint8_t>(); }, false},
    {"OnlyTheModeOctet", [] { return little(SampleType::DoubleSeq, {}); }, false},
    {"DoublesCutInsideALargeArray",
     [] { return little(SampleType::DoubleSeq, cut(sound(SampleType::DoubleSeq, 1000), 5)); },
     false},
    {"OctetAfterALargeArray",
     [] { return little(SampleType::DoubleSeq, oneOctetMore(sound(SampleType::DoubleSeq, 1000))); },
     false},
    {"LargeArrayAtAnOddAddress",
     [] {
       return sampleInput(SampleType::DoubleSeq, ByteOrder::Little,
                          sound(SampleType::DoubleSeq, 1000), true);
     },
     true},
    {"LargeBigEndianArrayReadAsLittle",
     [] {
       return little(SampleType::DoubleSeq, sound(SampleType::DoubleSeq, 1000, ByteOrder::Big));
     },
     false},
    {"DoublesOfExactlyTheStepOverSize",
     [] { return little(SampleType::DoubleSeq, sound(SampleType::DoubleSeq, 32)); }, true},
    {"DoublesOfExactlyTheStepOverSizeCutShort",
     [] { return little(SampleType::DoubleSeq, cut(sound(SampleType::DoubleSeq, 32), 1)); }, false},
    {"ShortsOfTwoHundredFiftySixOctetsCutShort",
     [] { return little(SampleType::ShortSeq, cut(sound(SampleType::ShortSeq, 128), 1)); }, false},
    {"FloatsOfFourHundredOctetsAndAnOctetMore",
     [] { return little(SampleType::FloatSeq, oneOctetMore(sound(SampleType::FloatSeq, 100))); },
     false},
    {"PoseErrorsCutInsideTheirArray",
     [] { return little(SampleType::Pose2DSeq, cut(sound(SampleType::Pose2DSeq, 100), 3)); },
     false},
    {"PoseVelocitiesCountingOneMore",
     [] { return little(SampleType::PoseVel2DSeq, poseVelocitiesCountingOneMore()); }, false},
    {"DoubleCountWrappingToZero",
     [] { return little(SampleType::DoubleSeq, claiming(0x20000000u)); }, false},
    {"LongCountWrappingToZero", [] { return little(SampleType::LongSeq, claiming(0x40000000u)); },
     false},
    {"ShortCountWrappingToZero", [] { return little(SampleType::ShortSeq, claiming(0x80000000u)); },
     false},
    {"StringCountOfFourBillion",
     [] { return little(SampleType::StringSeq, claiming(0xffffffffu)); }, false},
    {"LongStringWithoutItsNull",
     [] { return little(SampleType::String, longStringWithoutItsNull()); }, false},
    {"StringOfLengthZero", [] { return little(SampleType::String, cut(claiming(0), 8)); }, false},
    {"StringWithAnInnerNull", [] { return little(SampleType::String, stringWithAnInnerNull()); },
     true},
    {"WideStringWithALoneSurrogate",
     [] { return little(SampleType::WString, wideStringWithUnit(0xd800)); }, true},
    {"WideStringWithAnOddOctetCount",
     [] { return little(SampleType::WString, wideStringOfAnOddCount()); }, false},
    {"WideStringMarkedBigEndian",
     [] { return little(SampleType::WString, wideStringMarkedBigEndian()); }, true},
    {"NaNPayloadsInfinityAndNegativeZero",
     [] { return little(SampleType::DoubleSeq, unusualDoubles()); }, true},
};

class HostileSampleTest : public testing::TestWithParam<HostileSample> {};

TEST_P(HostileSampleTest, IsCheckedAsItIsDecodedAndAnAcceptedOneRoundTrips) {
  const std::vector<std::uint8_t> input = GetParam().input();
  const SampleRun run = runSampleInput(input.data(), input.size());
  EXPECT_EQ(joinedLines(run.violations), "");
  EXPECT_EQ(run.answer.empty(), GetParam().accepted) << run.answer;
}

INSTANTIATE_TEST_SUITE_P(Samples, HostileSampleTest, testing::ValuesIn(kHostileSamples),
                         itinerix::test::CaseName());

}  // namespace
}  // namespace fuzz
}  // namespace itinerix
