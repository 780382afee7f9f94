#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "component/AreasFromReply.h"
#include "component/PlannerCache.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

void addVertex(ZUV::AreaInfo& info, double x, double y) {
  const CORBA::ULong n = info.vertexes.length();
  info.vertexes.length(n + 1);
  info.vertexes[n].x = x;
  info.vertexes[n].y = y;
}

void addLink(ZUV::AreaInfo& info, CORBA::Long id, double x1, double y1, double x2, double y2) {
  const CORBA::ULong n = info.links.length();
  info.links.length(n + 1);
  info.links[n].id = id;
  info.links[n].boder.p1.x = x1;
  info.links[n].boder.p1.y = y1;
  info.links[n].boder.p2.x = x2;
  info.links[n].boder.p2.y = y2;
}

ZUV::AreaInfo& addArea(ZUV::TimedAreaInfo& reply, CORBA::Long id, CORBA::Long population) {
  const CORBA::ULong n = reply.data.length();
  reply.data.length(n + 1);
  reply.data[n].id = id;
  reply.data[n].population = population;
  return reply.data[n];
}

ZUV::TimedAreaInfo emptyReply() {
  ZUV::TimedAreaInfo reply;
  reply.tm.sec = 17;
  reply.tm.nsec = 3;
  return reply;
}

TEST(AreasFromReplyTest, AnEmptyReplyGivesNoAreas) {
  EXPECT_TRUE(areasFromReply(emptyReply()).empty());
}

TEST(AreasFromReplyTest, AreasKeepReplyOrderIdsPopulationAndCorners) {
  ZUV::TimedAreaInfo reply = emptyReply();
  ZUV::AreaInfo& first = addArea(reply, 30, 7);
  addVertex(first, 0, 0);
  addVertex(first, 4, 0);
  addVertex(first, 4, 3);
  addVertex(first, 0, 3);
  addArea(reply, 10, 0);  // no corners, no links
  ZUV::AreaInfo& third = addArea(reply, 20, -2);
  addVertex(third, 1, 1);
  addVertex(third, 2, 2);

  const std::vector<Area> areas = areasFromReply(reply);
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[0].getId(), 30);
  EXPECT_EQ(areas[1].getId(), 10);
  EXPECT_EQ(areas[2].getId(), 20);
  EXPECT_EQ(areas[0].population, 7);
  EXPECT_EQ(areas[2].population, -2);
  // Exactly the corners received, in order, without a closing corner.
  ASSERT_EQ(areas[0].vertices.size(), 4u);
  EXPECT_EQ(areas[0].vertices[2].x, 4);
  EXPECT_EQ(areas[0].vertices[2].y, 3);
  EXPECT_EQ(areas[0].surfaceArea, 12);
  EXPECT_TRUE(areas[1].vertices.empty());
  EXPECT_TRUE(areas[1].borders().empty());
  EXPECT_FALSE(areas[2].convex);
}

TEST(AreasFromReplyTest, LinksBecomeBordersInLinkOrder) {
  ZUV::TimedAreaInfo reply = emptyReply();
  ZUV::AreaInfo& area = addArea(reply, 1, 0);
  addLink(area, 2, 1, 2, 4, 6);
  addLink(area, 2, 0, 0, 0, 0);      // zero length, same neighbour: kept as given
  addLink(area, 99, -1, -1, -3, 5);  // an id no area carries

  const std::vector<Area> areas = areasFromReply(reply);
  ASSERT_EQ(areas.size(), 1u);
  const std::vector<AreaBorder>& borders = areas[0].borders();
  ASSERT_EQ(borders.size(), 3u);
  EXPECT_EQ(borders[0].neighbourId, 2);
  EXPECT_EQ(borders[0].border.base.x, 1);
  EXPECT_EQ(borders[0].border.base.y, 2);
  EXPECT_EQ(borders[0].border.direction.x, 3);
  EXPECT_EQ(borders[0].border.direction.y, 4);
  EXPECT_EQ(borders[1].neighbourId, 2);
  EXPECT_EQ(borders[1].border.length(), 0);
  EXPECT_EQ(borders[2].neighbourId, 99);
  EXPECT_EQ(borders[2].border.direction.x, -2);
  EXPECT_EQ(borders[2].border.direction.y, 6);
}

TEST(AreasFromReplyTest, TheResultOutlivesTheReply) {
  std::vector<Area> areas;
  {
    ZUV::TimedAreaInfo reply = emptyReply();
    ZUV::AreaInfo& area = addArea(reply, 5, 1);
    addVertex(area, 0, 0);
    addVertex(area, 1, 0);
    addVertex(area, 0, 1);
    addLink(area, 6, 1, 0, 0, 1);
    areas = areasFromReply(reply);
  }
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].vertices[1].x, 1);
  EXPECT_EQ(areas[0].getBorder(6).direction.x, -1);
}

// Two rooms with a NaN corner and a -0 coordinate: equal bits count, not
// equal values.
ZUV::TimedAreaInfo twoRooms() {
  ZUV::TimedAreaInfo reply = emptyReply();
  ZUV::AreaInfo& west = addArea(reply, 1, 3);
  addVertex(west, -0.0, 0);
  addVertex(west, 4, 0);
  addVertex(west, 4, 3);
  addVertex(west, std::nan(""), 3);
  addLink(west, 2, 4, 0, 4, 3);
  ZUV::AreaInfo& east = addArea(reply, 2, 0);
  addVertex(east, 4, 0);
  addVertex(east, 9, 0);
  addVertex(east, 9, 3);
  addLink(east, 1, 4, 3, 4, 0);
  return reply;
}

struct ReplyChange {
  const char* name;
  void (*apply)(ZUV::TimedAreaInfo& reply);
};

using itinerix::test::operator<<;

class ConvertsToTest : public testing::TestWithParam<ReplyChange> {};

TEST(ConvertsTo, AReplyConvertsToItsOwnAreasWhateverItsStamp) {
  ZUV::TimedAreaInfo reply = twoRooms();
  const std::vector<Area> areas = areasFromReply(reply);
  reply.tm.sec = 99;
  EXPECT_TRUE(convertsTo(reply, areas));
  EXPECT_TRUE(convertsTo(emptyReply(), std::vector<Area>()));
}

TEST_P(ConvertsToTest, AnyChangeOfWhatTheAreasHoldIsSeen) {
  const std::vector<Area> areas = areasFromReply(twoRooms());
  ZUV::TimedAreaInfo changed = twoRooms();
  GetParam().apply(changed);
  EXPECT_FALSE(convertsTo(changed, areas));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ConvertsToTest,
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
        ReplyChange{"OneAreaLess", [](ZUV::TimedAreaInfo& r) { r.data.length(1); }}),
    itinerix::test::CaseName());

TEST(PlannerCacheTest, TheSameMapAndParametersReuseTheLastPlanner) {
  PlannerCache cache;
  ZUV::TimedAreaInfo reply = twoRooms();
  const RoutePlanner* first = &cache.plannerFor(reply, 0.5, 0.341);
  reply.tm.sec = 1000;  // a new stamp is the same map
  EXPECT_EQ(&cache.plannerFor(reply, 0.5, 0.341), first);
}

TEST(PlannerCacheTest, AChangedMapOrParameterGetsAPlannerOfItsOwn) {
  PlannerCache cache;
  cache.plannerFor(twoRooms(), 0.5, 0.341);
  ZUV::TimedAreaInfo moved = twoRooms();
  moved.data[1].vertexes[1].x = 10;
  const RoutePlanner& rebuilt = cache.plannerFor(moved, 0.5, 0.341);
  ASSERT_EQ(rebuilt.areas().size(), 2u);
  EXPECT_EQ(rebuilt.areas()[1].vertices[1].x, 10);

  EXPECT_EQ(cache.plannerFor(moved, 0.8, 0.341).robotVelocity(), 0.8);
  EXPECT_EQ(cache.plannerFor(moved, 0.8, 0.25).constB(), 0.25);
  EXPECT_TRUE(cache.plannerFor(emptyReply(), 0.8, 0.25).areas().empty());
}

}  // namespace
}  // namespace itinerix
