// Reading getAreaInfo replies from their encoding against the kept planner,
// and the planner kept between cycles.
#include <gtest/gtest.h>

#include <omniORB4/CORBA.h>

#include <cmath>
#include <vector>

#include "MapBuilder.h"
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
        ReplyChange{"PopulationThenCorner",
                    [](ZUV::TimedAreaInfo& r) {
                      r.data[0].population = 4;
                      r.data[1].vertexes[2].y = 5;
                    }},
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

std::vector<int> idsOf(const std::vector<Area>& route) {
  std::vector<int> ids;
  for (const Area& area : route) ids.push_back(area.getId());
  return ids;
}

TEST(AreaReplyReaderTest, NewPopulationsAloneUpdateTheKeptPlannerAsANewPlannerWouldPlan) {
  AreaReplyReader reader;
  PlannerCache cache;
  std::vector<Area> areas;
  Encoded empty(rowOfThreeMap(0));
  ASSERT_TRUE(reader.read(empty.forReading(), cache, areas));
  const RoutePlanner* planner = &cache.replace(std::move(areas), 0.5, 0.341);
  const Vec2 start(5, 5);
  const Vec2 goal(25, 5);
  ASSERT_EQ(planner->searchRoute(start, goal).size(), 3u);
  // Two persons per unit of surface: 0.5 - 2 * 0.341 is no speed to cross at.
  for (const CORBA::Long middle : {200, 0, 150}) {
    Encoded crowd(rowOfThreeMap(middle));
    EXPECT_FALSE(reader.read(crowd.forReading(), cache, areas)) << middle;
    EXPECT_EQ(&cache.keptFor(0.5, 0.341), planner);
    expectAreasOf(rowOfThreeMap(middle), cache.areas());
    const RoutePlanner fresh(areasFromReply(rowOfThreeMap(middle)), 0.5, 0.341);
    EXPECT_EQ(idsOf(planner->searchRoute(start, goal)), idsOf(fresh.searchRoute(start, goal)))
        << middle;
  }
  EXPECT_TRUE(planner->searchRoute(start, goal).empty());
}

// A reply cut short at every octet is refused as the ORB refuses it, and the
// next whole reply is read correctly, whether the planner was kept (new
// populations only), released (a changed shape) or partly updated.
class TruncatedReply : public testing::TestWithParam<ReplyChange> {};

TEST_P(TruncatedReply, IsRefusedAndTheNextOneIsReadWhole) {
  ZUV::TimedAreaInfo changed = twoRooms();
  GetParam().apply(changed);
  Encoded whole(changed);
  const CORBA::ULong size = whole.stream.bufSize();
  for (CORBA::ULong cut = 0; cut < size; ++cut) {
    KeptTwoRooms kept;
    cdrMemoryStream truncated(whole.stream.bufPtr(), cut);
    std::vector<Area> areas;
    EXPECT_THROW(kept.reader.read(truncated, kept.cache, areas), CORBA::MARSHAL) << cut;
    if (kept.reader.read(whole.forReading(), kept.cache, areas)) {
      expectAreasOf(changed, areas);
    } else {
      expectAreasOf(changed, kept.cache.areas());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TruncatedReply,
    testing::Values(ReplyChange{"Populations",
                                [](ZUV::TimedAreaInfo& r) {
                                  r.data[0].population = 9;
                                  r.data[1].population = 5;
                                }},
                    ReplyChange{"FirstId", [](ZUV::TimedAreaInfo& r) { r.data[0].id = 9; }}),
    itinerix::test::CaseName());

// A length that the rest of the reply cannot hold, at one octet an element
// or at the fewest octets its elements take, is refused when it is read,
// before anything is allocated for it.
struct OverlongLength {
  const char* name;
  CORBA::ULong links;     // of the one record
  CORBA::ULong vertexes;  // of the one record, when the links fit
  CORBA::ULong count;     // of records
};

class OverlongLengthTest : public testing::TestWithParam<OverlongLength> {};

TEST_P(OverlongLengthTest, IsRefusedBeforeAnythingIsBuilt) {
  const OverlongLength& c = GetParam();
  cdrMemoryStream encoded;
  emptyReply().tm >>= encoded;
  c.count >>= encoded;
  const CORBA::Long idAndPopulation[] = {1, 0};
  for (const CORBA::Long field : idAndPopulation) field >>= encoded;
  c.links >>= encoded;
  c.vertexes >>= encoded;
  // 40 octets more: room for as many elements at one octet each, not at
  // their real size.
  for (int k = 0; k < 10; ++k) CORBA::ULong(0) >>= encoded;
  KeptTwoRooms kept;
  std::vector<Area> areas;
  encoded.rewindInputPtr();
  EXPECT_THROW(kept.reader.read(encoded, kept.cache, areas), CORBA::MARSHAL);
  EXPECT_TRUE(areas.empty());
  // A record count is refused before the kept planner is given up for it.
  if (c.count != 1) {
    EXPECT_EQ(kept.cache.areas().size(), 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, OverlongLengthTest,
    testing::Values(OverlongLength{"AllRecordsOfAllOctets", 0, 0, 0xFFFFFFFFu},
                    OverlongLength{"RecordsOfOneOctet", 0, 0, 40},
                    OverlongLength{"LinksOfAllOctets", 0xFFFFFFFFu, 0, 1},
                    OverlongLength{"LinksOfOneOctet", 40, 0, 1},
                    OverlongLength{"LinksBeyondFourGiB", 0x10000000u, 0, 1},
                    OverlongLength{"VertexesOfOneOctet", 0, 40, 1}),
    itinerix::test::CaseName());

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
