// Reading getAreaInfo replies from their encoding against the kept planner,
// and the planner kept between cycles.
#include <gtest/gtest.h>

#include <omniORB4/CORBA.h>

#include <cmath>
#include <vector>

#include "ReplyRecords.h"
#include "component/AreaReplyReader.h"
#include "component/AreasFromReply.h"
#include "component/PlannerCache.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using namespace itinerix::test;

// The reply body as the ORB marshals it, in this machine's byte order or
// the other one.
struct Encoded {
  explicit Encoded(const ZUV::TimedAreaInfo& reply, bool swapped = false) {
    if (swapped) stream.setByteSwapFlag(!omni::myByteOrder);
    reply >>= stream;
  }
  cdrMemoryStream& forReading() {
    stream.rewindInputPtr();
    return stream;
  }
  cdrMemoryStream stream;
};

void expectAreasOf(const ZUV::TimedAreaInfo& reply, const std::vector<Area>& areas) {
  ASSERT_EQ(areas.size(), reply.data.length());
  for (CORBA::ULong i = 0; i < reply.data.length(); ++i) {
    EXPECT_TRUE(convertsTo(reply.data[i], areas[i])) << "area " << i;
  }
}

// A cache holding the planner of twoRooms(), as after a first cycle.
struct KeptTwoRooms {
  KeptTwoRooms() {
    std::vector<Area> areas;
    Encoded first(twoRooms());
    EXPECT_TRUE(reader.read(first.forReading(), cache, areas));
    planner = &cache.replace(std::move(areas), 0.5, 0.341);
  }
  AreaReplyReader reader;
  PlannerCache cache;
  const RoutePlanner* planner;
};

TEST(AreaReplyReaderTest, AFirstReplyIsReadIntoItsAreasInEitherByteOrder) {
  for (const bool swapped : {false, true}) {
    AreaReplyReader reader;
    PlannerCache none;
    std::vector<Area> areas;
    Encoded encoded(twoRooms(), swapped);
    EXPECT_TRUE(reader.read(encoded.forReading(), none, areas));
    expectAreasOf(twoRooms(), areas);
  }
}

TEST(AreaReplyReaderTest, TheSameMapAgainLeavesThePlannerAndTheAreasAsTheyAreWhateverItsStamp) {
  KeptTwoRooms kept;
  ZUV::TimedAreaInfo again = twoRooms();
  again.tm.sec = 1000;
  std::vector<Area> untouched;
  untouched.emplace_back(42, std::vector<Vec2>());
  Encoded encoded(again);
  EXPECT_FALSE(kept.reader.read(encoded.forReading(), kept.cache, untouched));
  ASSERT_EQ(untouched.size(), 1u);
  EXPECT_EQ(untouched[0].getId(), 42);
  EXPECT_EQ(&kept.cache.keptFor(0.5, 0.341), kept.planner);
}

struct ReplyChange {
  const char* name;
  void (*apply)(ZUV::TimedAreaInfo& reply);
};

using itinerix::test::operator<<;

class AreaReplyChange : public testing::TestWithParam<ReplyChange> {};

TEST_P(AreaReplyChange, IsReadIntoTheAreasOfTheWholeReplyAndReleasesThePlanner) {
  KeptTwoRooms kept;
  ZUV::TimedAreaInfo changed = twoRooms();
  GetParam().apply(changed);
  std::vector<Area> areas;
  Encoded encoded(changed);
  EXPECT_TRUE(kept.reader.read(encoded.forReading(), kept.cache, areas));
  expectAreasOf(changed, areas);
  EXPECT_TRUE(kept.cache.areas().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AreaReplyChange,
    testing::Values(
        ReplyChange{"Id", [](ZUV::TimedAreaInfo& r) { r.data[1].id = 3; }},
        ReplyChange{"Population", [](ZUV::TimedAreaInfo& r) { r.data[0].population = 4; }},
        ReplyChange{"CornerByOneUlp",
                    [](ZUV::TimedAreaInfo& r) {
                      r.data[1].vertexes[2].y = std::nextafter(3.0, 4.0);
                    }},
        ReplyChange{"NegativeZeroToZero",
                    [](ZUV::TimedAreaInfo& r) { r.data[0].vertexes[0].x = 0.0; }},
        ReplyChange{"NanToNumber", [](ZUV::TimedAreaInfo& r) { r.data[0].vertexes[3].x = 0; }},
        ReplyChange{"ExtraCorner", [](ZUV::TimedAreaInfo& r) { addVertex(r.data[1], 5, 5); }},
        ReplyChange{"LinkNeighbour", [](ZUV::TimedAreaInfo& r) { r.data[0].links[0].id = 7; }},
        ReplyChange{"LinkEnd", [](ZUV::TimedAreaInfo& r) { r.data[1].links[0].boder.p2.y = 1; }},
        ReplyChange{"ExtraLink",
                    [](ZUV::TimedAreaInfo& r) { addLink(r.data[1], 1, 4, 3, 4, 0); }},
        ReplyChange{"ExtraArea", [](ZUV::TimedAreaInfo& r) { addArea(r, 5, 0); }},
        ReplyChange{"OneAreaLess", [](ZUV::TimedAreaInfo& r) { r.data.length(1); }},
        ReplyChange{"NoAreas", [](ZUV::TimedAreaInfo& r) { r.data.length(0); }}),
    itinerix::test::CaseName());

// A reply cut short at every octet, and one whose record count promises far
// more than it holds: refused as the ORB refuses them, and the next whole
// reply is read correctly, whether the planner was kept or released.
TEST(AreaReplyReaderTest, ATruncatedReplyIsRefusedAndTheNextOneIsReadWhole) {
  ZUV::TimedAreaInfo changed = twoRooms();
  changed.data[0].population = 9;  // differs from the first record on
  Encoded whole(changed);
  const CORBA::ULong size = whole.stream.bufSize();
  for (CORBA::ULong cut = 0; cut < size; ++cut) {
    KeptTwoRooms kept;
    cdrMemoryStream truncated(whole.stream.bufPtr(), cut);
    std::vector<Area> areas;
    EXPECT_THROW(kept.reader.read(truncated, kept.cache, areas), CORBA::MARSHAL) << cut;
    EXPECT_TRUE(kept.reader.read(whole.forReading(), kept.cache, areas)) << cut;
    expectAreasOf(changed, areas);
  }
}

TEST(AreaReplyReaderTest, ACountBeyondTheReplyIsRefusedBeforeAnythingIsBuilt) {
  ZUV::TimedAreaInfo reply = emptyReply();
  cdrMemoryStream encoded;
  reply.tm >>= encoded;
  CORBA::ULong count = 0xFFFFFFFFu;
  count >>= encoded;
  KeptTwoRooms kept;
  std::vector<Area> areas;
  encoded.rewindInputPtr();
  EXPECT_THROW(kept.reader.read(encoded, kept.cache, areas), CORBA::MARSHAL);
  EXPECT_TRUE(areas.empty());
}

TEST(PlannerCacheTest, KeepsThePlannerForTheSameParametersBitForBit) {
  KeptTwoRooms kept;
  EXPECT_EQ(&kept.cache.keptFor(0.5, 0.341), kept.planner);
  const RoutePlanner& faster = kept.cache.keptFor(0.8, 0.341);
  EXPECT_EQ(faster.robotVelocity(), 0.8);
  expectAreasOf(twoRooms(), faster.areas());
  EXPECT_EQ(kept.cache.keptFor(0.8, 0.25).constB(), 0.25);
  const RoutePlanner& nan = kept.cache.keptFor(std::nan(""), 0.25);
  EXPECT_EQ(&kept.cache.keptFor(std::nan(""), 0.25), &nan);
}

TEST(PlannerCacheTest, ReleasingGivesTheAreasUpAndAFirstPlannerHasNone) {
  KeptTwoRooms kept;
  const std::vector<Area> areas = kept.cache.release();
  expectAreasOf(twoRooms(), areas);
  EXPECT_TRUE(kept.cache.areas().empty());
  EXPECT_TRUE(kept.cache.release().empty());
  EXPECT_TRUE(PlannerCache().keptFor(0.5, 0.341).areas().empty());
}

}  // namespace
}  // namespace itinerix
