/*
 * Checks the CDR codec of the ports against fixed octets, by round trips and with malformed input,
 * in both byte orders where that matters. Encoding yields octets; decoding fills a value and
 * returns a problem text that is empty on success. The Into forms work on a buffer or target that
 * already holds something, and checkCdr has to give the same answer as a decode of the same
 * octets. The fixed octets anchor the rest, since a round trip alone would miss an error made
 * alike in both directions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ExtendedDataTypes.hh"
#include "Samples.h"
#include "ports/CdrCodec.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

using RTC::ports::ByteOrder;
using RTC::ports::CdrBytes;
using RTC::ports::checkCdr;
using RTC::ports::decodeCdr;
using RTC::ports::decodeCdrInto;
using RTC::ports::encodeCdr;
using RTC::ports::encodeCdrInto;

// The values have short exact binary forms, so their octets can be written out by hand and
// compared without a tolerance.
RTC::TimedPose2D referencePose() {
  RTC::TimedPose2D p;
  p.tm.sec = 1;
  p.tm.nsec = 2;
  p.data.position.x = 1.0;
  p.data.position.y = 2.0;
  p.data.heading = 0.5;
  return p;
}

TEST(CdrCodec, TimedStringMatchesTheReferenceOctetsInBothOrders) {
  RTC::TimedString s;
  s.tm.sec = 1;
  s.tm.nsec = 2;
  s.data = "ab";
  // The length 3 counts the terminating null after "ab". Nothing is padded at the end: 4 + 4 + 4 +
  // 3 = 15 octets.
  EXPECT_EQ(encodeCdr(s, ByteOrder::Little),
            (CdrBytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x62, 0}));
  // Only the integers change their order; the characters stay as they are.
  EXPECT_EQ(encodeCdr(s, ByteOrder::Big),
            (CdrBytes{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0x61, 0x62, 0}));
}

// The text is a two-octet UTF-8 character followed by 0xff, which is never valid in UTF-8, so a
// code set conversion on the way would alter or refuse it.
TEST(CdrCodec, StringOctetsTravelUnconverted) {
  const CdrBytes bytes = encodeCdr(samples::timedString(0, "\xc3\xa9\xff"), ByteOrder::Little);
  // Skips the 8 octets of tm; the length 4 is three octets of text plus the null.
  EXPECT_EQ(CdrBytes(bytes.begin() + 8, bytes.end()), (CdrBytes{4, 0, 0, 0, 0xc3, 0xa9, 0xff, 0}));
  RTC::TimedString back;
  ASSERT_EQ(decodeCdr(bytes.data(), bytes.size(), ByteOrder::Little, back), "");
  EXPECT_STREQ(back.data.in(), "\xc3\xa9\xff");
}

TEST(CdrCodec, TimedPose2DMatchesTheReferenceOctetsInBothOrders) {
  // tm fills 8 octets, so the first double is already aligned and no padding appears: 8 + 3 * 8 =
  // 32 octets.
  EXPECT_EQ(encodeCdr(referencePose(), ByteOrder::Little),
            (CdrBytes{1, 0, 0, 0, 2, 0, 0,    0,        // tm
                      0, 0, 0, 0, 0, 0, 0xf0, 0x3f,     // x = 1.0
                      0, 0, 0, 0, 0, 0, 0,    0x40,     // y = 2.0
                      0, 0, 0, 0, 0, 0, 0xe0, 0x3f}));  // heading = 0.5
  EXPECT_EQ(encodeCdr(referencePose(), ByteOrder::Big),
            (CdrBytes{0,    0,    0, 1, 0, 0, 0, 2,     // tm
                      0x3f, 0xf0, 0, 0, 0, 0, 0, 0,     // x
                      0x40, 0,    0, 0, 0, 0, 0, 0,     // y
                      0x3f, 0xe0, 0, 0, 0, 0, 0, 0}));  // heading
}

TEST(CdrCodec, ReferenceOctetsDecodeBackInBothOrders) {
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    const CdrBytes bytes = encodeCdr(referencePose(), order);
    RTC::TimedPose2D back;
    EXPECT_EQ(decodeCdr(bytes.data(), bytes.size(), order, back), "") << toString(order);
    EXPECT_EQ(back.tm.sec, 1u);
    EXPECT_EQ(back.tm.nsec, 2u);
    EXPECT_EQ(back.data.position.x, 1.0);
    EXPECT_EQ(back.data.position.y, 2.0);
    EXPECT_EQ(back.data.heading, 0.5);
  }
}

// Decoding starts at an address that is not a multiple of 8; the doubles
// must still be read at payload offsets 8, 16, 24.
TEST(CdrCodec, DecodesFromAMisalignedBuffer) {
  const CdrBytes bytes = encodeCdr(samples::pose(3, 2.5, 2), ByteOrder::Little);
  // The extra octet in front moves the payload one past the aligned start of the heap block.
  std::vector<unsigned char> shifted(bytes.size() + 1);
  std::copy(bytes.begin(), bytes.end(), shifted.begin() + 1);
  VEQ::TimedPose2D back;
  ASSERT_EQ(decodeCdr(shifted.data() + 1, bytes.size(), ByteOrder::Little, back), "");
  EXPECT_TRUE(back == samples::pose(3, 2.5, 2));
}

// Uses EXPECT because ASSERT needs a function returning void. A failed decode is recorded and the
// caller's comparison still runs.
template <class T>
T roundTrip(const T& value, ByteOrder order) {
  const CdrBytes bytes = encodeCdr(value, order);
  T back;
  EXPECT_EQ(decodeCdr(bytes.data(), bytes.size(), order, back), "");
  return back;
}

// A port encodes every sample into the octets of its last one and decodes
// into a slot an earlier sample filled: neither may keep anything of it.
TEST(CdrCodec, ReusedOctetsAndTargetsHoldExactlyTheNewSample) {
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    SCOPED_TRACE(toString(order));
    // The sizes go from 40 to 2 to 60 elements, so the buffer has to shrink and then grow.
    // Leftovers of the first sample would show as extra octets.
    CdrBytes octets = encodeCdr(samples::poseSeq(1, 40, 3), order);
    encodeCdrInto(samples::poseSeq(2, 2), order, octets);
    EXPECT_EQ(octets, encodeCdr(samples::poseSeq(2, 2), order));
    encodeCdrInto(samples::poseSeq(3, 60), order, octets);
    EXPECT_EQ(octets, encodeCdr(samples::poseSeq(3, 60), order));

    // The target starts with more elements than the new sample has, so old ones that are not
    // removed break the comparison.
    VEQ::TimedPose2DSeq target = samples::poseSeq(4, 50, 1);
    const CdrBytes small = encodeCdr(samples::poseSeq(5, 1), order);
    ASSERT_EQ(decodeCdrInto(small.data(), small.size(), order, target), "");
    EXPECT_TRUE(target == samples::poseSeq(5, 1));
  }
}

// The samples include an empty string, an empty sequence, 10000 elements, and 1e-300, which a
// detour through float would turn into 0.
TEST(CdrCodec, PortRecordsRoundTripExactlyInBothOrders) {
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    SCOPED_TRACE(toString(order));
    EXPECT_TRUE(roundTrip(samples::timedString(5, ""), order) == samples::timedString(5, ""));
    EXPECT_TRUE(roundTrip(samples::timedString(6, "Itinerix:SUCCESS"), order) ==
                samples::timedString(6, "Itinerix:SUCCESS"));
    EXPECT_TRUE(roundTrip(samples::pose(7, -3.25), order) == samples::pose(7, -3.25));
    EXPECT_TRUE(roundTrip(samples::pose(8, 1e-300, 3), order) == samples::pose(8, 1e-300, 3));
    EXPECT_TRUE(roundTrip(samples::poseSeq(9, 0), order) == samples::poseSeq(9, 0));
    EXPECT_TRUE(roundTrip(samples::poseSeq(10, 3, 2), order) == samples::poseSeq(10, 3, 2));
    EXPECT_TRUE(roundTrip(samples::poseVelSeq(11, 10000), order) == samples::poseVelSeq(11, 10000));
  }
}

RTC::TimedDoubleSeq doubles(CORBA::ULong n) {
  RTC::TimedDoubleSeq s;
  s.tm.sec = n;
  s.data.length(n);
  for (CORBA::ULong i = 0; i < n; ++i) s.data[i] = 0.5 * i;
  return s;
}

// The check steps over large arrays of doubles instead of copying them; it
// must still answer exactly as the decode does: where such an array is cut
// short or followed by more octets, in the byte order the ORB swaps, and for
// a long string that lacks its terminating null. The units of a long wide
// string, which the ORB converts after reading, are read, not stepped over.
TEST(CdrCodec, CheckingAnswersAsDecodingDoes) {
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    SCOPED_TRACE(toString(order));
    // 8 octets of tm, 4 of length and 4 of padding come before the 8000 octets of doubles, 8016 in
    // all.
    const CdrBytes whole = encodeCdr(doubles(1000), order);
    CdrBytes cut = whole;
    // Removes exactly one double, so the length still claims 1000 elements where 999 are left.
    cut.resize(cut.size() - 8);
    CdrBytes longer = whole;
    longer.push_back(0);
    const struct {
      const char* name;
      const CdrBytes& octets;
      bool decodes;
    } arrays[] = {{"whole", whole, true}, {"cut short", cut, false}, {"longer", longer, false}};
    for (const auto& c : arrays) {
      SCOPED_TRACE(c.name);
      // Filled beforehand, so that the answer is shown not to depend on an empty target.
      RTC::TimedDoubleSeq scratch = doubles(3);
      RTC::TimedDoubleSeq decoded;
      const std::string expected = decodeCdrInto(c.octets.data(), c.octets.size(), order, decoded);
      EXPECT_EQ(checkCdr(c.octets.data(), c.octets.size(), order, scratch), expected);
      // Ties the answer to the row; otherwise the check and the decode could be wrong in the same
      // way and still agree.
      EXPECT_EQ(expected.empty(), c.decodes);
    }

    CdrBytes unterminated =
        encodeCdr(samples::timedString(1, std::string(1000, 'x').c_str()), order);
    // The last octet is the terminating null. Overwriting it keeps the length right, so the
    // missing terminator is the only error.
    unterminated.back() = 'x';
    RTC::TimedString text;
    const std::string refused =
        decodeCdrInto(unterminated.data(), unterminated.size(), order, text);
    // Needed because two empty answers would also be equal in the next check.
    EXPECT_NE(refused, "");
    EXPECT_EQ(checkCdr(unterminated.data(), unterminated.size(), order, text), refused);

    RTC::TimedWString wide;
    // The member takes ownership of the copy made by wstring_dup, so it is not freed here.
    wide.data = CORBA::wstring_dup(std::wstring(300, L'a').c_str());
    const CdrBytes wideOctets = encodeCdr(wide, order);
    RTC::TimedWString checked;
    ASSERT_EQ(checkCdr(wideOctets.data(), wideOctets.size(), order, checked), "");
    EXPECT_EQ(std::wstring(checked.data.in()), std::wstring(300, L'a'));
  }
}

// Octets that are no valid encoding never produce a value.
// Builders, not octets: the cases are made before omniORB has initialised.
struct GarbageCase {
  const char* name;
  CdrBytes (*bytes)();
  // The order used for decoding, which need not be the one the octets were written in.
  ByteOrder order;
};

CdrBytes littleString() { return encodeCdr(samples::timedString(1, "ab"), ByteOrder::Little); }

// tm, then the id sequence (of longs) claims count elements, then four
// octets; 0x80000000 longs are 2^33 octets, 0 in 32 bits.
CdrBytes claimedLength(CORBA::ULong count) {
  // Written by hand in little-endian order: 1000000 is 0x0f4240 and becomes 0x40, 0x42, 0x0f, 0.
  // The four octets after the count have room for a single long.
  return CdrBytes{1,
                  0,
                  0,
                  0,
                  2,
                  0,
                  0,
                  0,
                  static_cast<unsigned char>(count),
                  static_cast<unsigned char>(count >> 8),
                  static_cast<unsigned char>(count >> 16),
                  static_cast<unsigned char>(count >> 24),
                  0,
                  0,
                  0,
                  0};
}

class GarbageTest : public ::testing::TestWithParam<GarbageCase> {};

// Each row is decoded as a sequence type and as a string type, and both must refuse it. The
// targets start filled so that a partial write would show. checkCdr gets scratch values of its
// own, because it may write to its target.
TEST_P(GarbageTest, IsRejectedAndLeavesTheTargetUntouched) {
  const GarbageCase& c = GetParam();
  const CdrBytes bytes = c.bytes();
  VEQ::TimedPose2DSeq target = samples::poseSeq(42, 2, 1);
  RTC::TimedString text = samples::timedString(42, "keep");
  const std::string seqProblem = decodeCdr(bytes.data(), bytes.size(), c.order, target);
  const std::string textProblem = decodeCdr(bytes.data(), bytes.size(), c.order, text);
  EXPECT_NE(seqProblem, "");
  EXPECT_NE(textProblem, "");
  VEQ::TimedPose2DSeq seqScratch;
  RTC::TimedString textScratch;
  EXPECT_EQ(checkCdr(bytes.data(), bytes.size(), c.order, seqScratch), seqProblem);
  EXPECT_EQ(checkCdr(bytes.data(), bytes.size(), c.order, textScratch), textProblem);
  EXPECT_TRUE(target == samples::poseSeq(42, 2, 1));
  EXPECT_TRUE(text == samples::timedString(42, "keep"));
}

CdrBytes empty() { return {}; }
// Drops the terminating null while the length still says 3.
CdrBytes truncated() {
  CdrBytes b = littleString();
  b.pop_back();
  return b;
}
// A complete string with one octet left over, which must be refused as well.
CdrBytes withTrailingOctet() {
  CdrBytes b = littleString();
  b.push_back(0);
  return b;
}
CdrBytes fourBillion() { return claimedLength(0xfffffff0u); }
CdrBytes twoBillion() { return claimedLength(0x80000000u); }
// 4000000 octets fit in 32 bits, so no overflow is involved here; the claim is simply larger than
// the octets that follow.
CdrBytes aMillion() { return claimedLength(1000000u); }
// tm, an empty id, an empty data, then the error sequence (of doubles)
// claims 2^29 elements: 2^32 octets, 0 in 32 bits.
CdrBytes doublesWrappingToZero() {
  CdrBytes b = encodeCdr(samples::poseSeq(1, 0), ByteOrder::Little);
  // The three empty sequences have their lengths at offsets 8, 12 and 16. Octet 19 is the highest
  // of the last one, so 0x20 there makes it 0x20000000, which is 2^29.
  b[19] = 0x20;
  // Makes 28 octets: four pad the doubles to offset 24 and four remain, less than one double.
  b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

// WrongByteOrder reads the string length 3 as 0x03000000, or 50331648, with only three octets
// left.
INSTANTIATE_TEST_SUITE_P(
    CdrCodec, GarbageTest,
    ::testing::Values(GarbageCase{"Empty", empty, ByteOrder::Little},
                      GarbageCase{"Truncated", truncated, ByteOrder::Little},
                      GarbageCase{"WrongByteOrder", littleString, ByteOrder::Big},
                      GarbageCase{"TrailingOctet", withTrailingOctet, ByteOrder::Little},
                      GarbageCase{"LengthOfFourBillion", fourBillion, ByteOrder::Little},
                      GarbageCase{"LengthOfTwoBillion", twoBillion, ByteOrder::Little},
                      GarbageCase{"LengthOfAMillion", aMillion, ByteOrder::Little},
                      GarbageCase{"DoublesWrappingToZero", doublesWrappingToZero,
                                  ByteOrder::Little}),
    itinerix::test::CaseName());

}  // namespace
