/*
 * Builds an index of which areas each area borders and checks its lookups. Areas are addressed by
 * their position in the list, while borders name ids, and several areas may carry the same id. The
 * index therefore joins an area's borders by id and links each id to the positions of its
 * carriers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "planner/NeighbourIndex.h"

namespace itinerix {
namespace {

Area square(int id) { return Area(id, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}); }

Line2 segment(double x1, double y1, double x2, double y2) {
  return Line2::fromPoints(Vec2(x1, y1), Vec2(x2, y2));
}

// The index needs all ids and the total number of borders up front, then the areas in the same
// order, so that positions match the list, and finish() before any lookup.
NeighbourIndex indexOf(const std::vector<Area>& areas) {
  std::vector<int> ids;
  std::size_t borders = 0;
  for (const Area& area : areas) {
    ids.push_back(area.getId());
    borders += area.borders().size();
  }
  NeighbourIndex index(ids, borders);
  for (const Area& area : areas) {
    index.add(area);
  }
  index.finish();
  return index;
}

TEST(NeighbourIndexTest, OneRefPerKnownIdWithFirstAndLastMidpoints) {
  Area a = square(5);
  a.addBorder(9, segment(0, 0, 2, 0));   // first entry for 9: midpoint (1, 0)
  a.addBorder(7, segment(0, 0, 0, 2));   // midpoint (0, 1)
  a.addBorder(42, segment(5, 5, 6, 6));  // no area carries 42
  a.addBorder(9, segment(4, 4, 4, 6));   // last entry for 9: midpoint (4, 5)
  // Positions 0 to 3 carry the ids 5, 7, 9 and 9.
  const std::vector<Area> areas{a, square(7), square(9), square(9)};
  const NeighbourIndex index = indexOf(areas);

  // Four borders leave two entries: the two for 9 are merged, and 42 is dropped because nothing
  // carries it. The entry for 7 comes first although a border to 9 was added earlier.
  ASSERT_EQ(index.end(0) - index.begin(0), 2);
  const NeighbourRef& to7 = index.begin(0)[0];
  const NeighbourRef& to9 = index.begin(0)[1];
  EXPECT_EQ(index.namedId(to7), 7);
  EXPECT_EQ(index.namedId(to9), 9);
  EXPECT_EQ(to9.firstMidpoint.x, 1);
  EXPECT_EQ(to9.firstMidpoint.y, 0);
  EXPECT_EQ(index.lastMidpoint(to9).x, 4);
  EXPECT_EQ(index.lastMidpoint(to9).y, 5);
  EXPECT_EQ(index.lastMidpoint(to7).x, 0);
  EXPECT_EQ(index.lastMidpoint(to7).y, 1);
  // Both areas carrying 9, in list order.
  ASSERT_EQ(to9.carriersEnd - to9.carriersBegin, 2u);
  EXPECT_EQ(index.carriers()[to9.carriersBegin], 2);
  EXPECT_EQ(index.carriers()[to9.carriersBegin + 1], 3);
  EXPECT_EQ(to9.firstCarrier, 2);
  EXPECT_EQ(to7.firstCarrier, 1);
  EXPECT_EQ(index.find(0, 9), &to9);
  EXPECT_EQ(index.find(0, 42), nullptr);
  // Position 1 has no borders of its own; being named by position 0 does not create an entry in
  // the other direction.
  EXPECT_EQ(index.find(1, 5), nullptr);
  EXPECT_EQ(index.idOf(3), 9);
}

// Ids may be negative or very large, so they cannot serve as array offsets. The carriers of -7, at
// positions 1 and 3, are grouped although id 3 stands between them.
TEST(NeighbourIndexTest, SparseAndUnsortedIdsGroupTheirCarriers) {
  Area a = square(2000000000);
  a.addBorder(-7, segment(0, 0, 1, 0));
  const std::vector<Area> areas{a, square(-7), square(3), square(-7)};
  const NeighbourIndex index = indexOf(areas);
  const NeighbourRef* ref = index.find(0, -7);
  ASSERT_NE(ref, nullptr);
  ASSERT_EQ(ref->carriersEnd - ref->carriersBegin, 2u);
  EXPECT_EQ(index.carriers()[ref->carriersBegin], 1);
  EXPECT_EQ(index.carriers()[ref->carriersBegin + 1], 3);
  EXPECT_EQ(ref->firstCarrier, 1);
}

}  // namespace
}  // namespace itinerix
