/*
 * Checks that a map reply is converted into areas with order, ids, populations, corners and
 * borders carried over as received. The tests build a reply with the record helpers, convert it
 * and compare the areas with the numbers put in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "component/AreasFromReply.h"
#include "ReplyRecords.h"

namespace itinerix {
namespace {

using namespace itinerix::test;

TEST(AreasFromReplyTest, AnEmptyReplyGivesNoAreas) {
  EXPECT_TRUE(areasFromReply(emptyReply()).empty());
}

TEST(AreasFromReplyTest, AreasKeepReplyOrderIdsPopulationAndCorners) {
  ZUV::TimedAreaInfo reply = emptyReply();
  // The reference is used up before the next addArea, since growing a CORBA sequence can move its
  // elements and leave the reference dangling.
  ZUV::AreaInfo& first = addArea(reply, 30, 7);
  addVertex(first, 0, 0);
  addVertex(first, 4, 0);
  addVertex(first, 4, 3);
  addVertex(first, 0, 3);
  addArea(reply, 10, 0);  // no corners, no links
  // The negative population shows that the number is passed on without clamping.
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
  // The corners span a rectangle of 4 by 3.
  EXPECT_EQ(areas[0].surfaceArea, 12);
  EXPECT_TRUE(areas[1].vertices.empty());
  EXPECT_TRUE(areas[1].borders().empty());
  // Two corners enclose no polygon, so the area must not count as convex.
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
  // A border holds its first end and the vector to the second: (4 - 1, 6 - 2) = (3, 4).
  EXPECT_EQ(borders[0].border.direction.x, 3);
  EXPECT_EQ(borders[0].border.direction.y, 4);
  EXPECT_EQ(borders[1].neighbourId, 2);
  EXPECT_EQ(borders[1].border.length(), 0);
  EXPECT_EQ(borders[2].neighbourId, 99);
  // From (-1, -1) to (-3, 5) the vector is (-2, 6).
  EXPECT_EQ(borders[2].border.direction.x, -2);
  EXPECT_EQ(borders[2].border.direction.y, 6);
}

TEST(AreasFromReplyTest, TheResultOutlivesTheReply) {
  // Declared outside the block so that the reply is destroyed before the checks read the areas.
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

}  // namespace
}  // namespace itinerix
