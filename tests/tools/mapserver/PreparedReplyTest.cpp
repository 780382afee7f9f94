// The prepared reply body must put on a reply stream exactly the octets the
// ORB would marshal from the map, wherever the stream stands.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CallGate.h"
#include "MapFile.h"
#include "MapFiles.h"
#include "PreparedReply.h"
#include "support/CaseName.h"

namespace itinerix::test {
namespace {

using itinerix::test::operator<<;

// Copies the marshalled octets out of the stream, so the result can be compared by value and
// printed by gtest when it differs. Octets also compare equal where a NaN would not.
std::vector<unsigned char> octetsOf(const cdrMemoryStream& stream) {
  const auto* begin = static_cast<const unsigned char*>(stream.bufPtr());
  return std::vector<unsigned char>(begin, begin + stream.bufSize());
}

// Many pieces of the prepared body, non-finite corners and an odd tm.
ZUV::TimedAreaInfo sampleMap() {
  ZUV::TimedAreaInfo map = parseMapText(oddMap(), "odd.json");
  map.tm.sec = 7;
  map.tm.nsec = 9;
  const CORBA::ULong copies = 2000;
  // The odd map has three areas, so the sequence grows to 3 * 2000 = 6000 entries. Growing it
  // keeps the first three, which the loop then uses as its source.
  const CORBA::ULong first = map.data.length();
  map.data.length(first * copies);
  for (CORBA::ULong i = first; i < map.data.length(); ++i) {
    // i % first picks only from the three originals: entry 3 copies entry 0, entry 4 copies entry
    // 1. The originals keep their ids 30, 10 and 20, while each copy takes its index as id.
    map.data[i] = map.data[i % first];
    map.data[i].id = static_cast<CORBA::Long>(i);
  }
  map.data[first].vertexes[0].x = std::numeric_limits<double>::quiet_NaN();
  return map;
}

struct StreamStart {
  const char* name;
  bool bigEndian;
  CORBA::ULong leadingLongs;  // a ULong before the body puts it at 4 mod 8
};

class PreparedReplyTest : public testing::TestWithParam<StreamStart> {};

TEST_P(PreparedReplyTest, PutsTheOctetsTheMapMarshalsTo) {
  const ZUV::TimedAreaInfo map = sampleMap();
  const PreparedReply reply(map);
  // Cleared, so that alignment padding compares too.
  cdrMemoryStream expected(0, true);
  cdrMemoryStream actual(0, true);
  for (cdrMemoryStream* stream : {&expected, &actual}) {
    // A flag of 0 asks for big-endian data, so a little-endian host has to swap every number it
    // puts on the stream.
    if (GetParam().bigEndian) stream->setByteSwapFlag(0);
    // Both streams get the same leading longs, so their whole contents can be compared. One long
    // leaves the body at offset 4, where doubles need other padding than at 0; two longs put it at
    // offset 8, aligned again.
    for (CORBA::ULong i = 0; i < GetParam().leadingLongs; ++i) CORBA::ULong(i) >>= *stream;
  }
  map >>= expected;
  reply.marshal(actual);
  EXPECT_EQ(octetsOf(actual), octetsOf(expected));
}

INSTANTIATE_TEST_SUITE_P(Streams, PreparedReplyTest,
                         testing::Values(StreamStart{"AlignedNative", false, 0},
                                         StreamStart{"AlignedNativeAfterTwoLongs", false, 2},
                                         StreamStart{"MisalignedNative", false, 1},
                                         StreamStart{"AlignedBigEndian", true, 0}),
                         CaseName());

TEST(PreparedReply, CopiesAndCountsTheMapItWasMadeFrom) {
  const ZUV::TimedAreaInfo map = sampleMap();
  const PreparedReply reply(map);
  const std::unique_ptr<ZUV::TimedAreaInfo> copy(reply.copy());
  // Compared as text because the map holds a NaN, which is unequal to itself.
  EXPECT_EQ(formatMapText(*copy), formatMapText(map));
  EXPECT_EQ(reply.areaCount(), map.data.length());
  cdrMemoryStream counted(0, true);
  map >>= counted;
  EXPECT_EQ(reply.size(), counted.bufSize());
}

TEST(CallGate, AdmitsUpToItsCapacityAndTheNextCallerWhenOneLeaves) {
  // The third caller waits out the 20 milliseconds in vain, because both turns are still held.
  CallGate gate(2, std::chrono::milliseconds(20));
  // Held by pointer so that reset() can give the turn back before the end of the test.
  auto first = std::make_unique<CallGate::Turn>(gate);
  const CallGate::Turn second(gate);
  EXPECT_TRUE(first->admitted());
  EXPECT_TRUE(second.admitted());
  EXPECT_FALSE(CallGate::Turn(gate).admitted());
  first.reset();
  EXPECT_TRUE(CallGate::Turn(gate).admitted());
}

TEST(CallGate, AWaitingCallerGetsTheTurnALeavingOneFrees) {
  // The long limit makes a refusal by timeout unlikely, so admission has to come from the turn
  // that is freed.
  CallGate gate(1, std::chrono::seconds(20));
  auto held = std::make_unique<CallGate::Turn>(gate);
  bool admitted = false;
  std::thread waiter([&] { admitted = CallGate::Turn(gate).admitted(); });
  // Gives the waiter time to reach the gate while the turn is held. A thread that starts later
  // still finds a free turn, so the sleep cannot make the test fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  held.reset();
  waiter.join();
  // Read only after join(), which makes the waiter's write visible here.
  EXPECT_TRUE(admitted);
}

}  // namespace
}  // namespace itinerix::test
