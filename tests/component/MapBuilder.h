// Literal builders of small area maps as the area-map service sends them.
#ifndef ITINERIX_TESTS_COMPONENT_MAPBUILDER_H
#define ITINERIX_TESTS_COMPONENT_MAPBUILDER_H

#include <initializer_list>
#include <utility>

#include "ZUV.hh"

namespace itinerix::test {

using Point = std::pair<double, double>;

class MapBuilder {
 public:
  // Appends an area with the given corners, in order.
  MapBuilder& area(int id, int population, std::initializer_list<Point> corners);
  // Appends the axis-aligned rectangle [x0, x1] x [y0, y1], counter-clockwise
  // from its lower-left corner.
  MapBuilder& rectangle(int id, int population, double x0, double y0, double x1, double y1);
  // A link of area `from` (the area with that id added last) to `to`
  // through the segment p1-p2.
  MapBuilder& link(int from, int to, Point p1, Point p2);
  // Links in both directions through one segment, the second one reversed.
  MapBuilder& mutualLink(int a, int b, Point p1, Point p2);

  const ZUV::TimedAreaInfo& map() const { return m_map; }

 private:
  ZUV::AreaInfo& areaWithId(int id);

  ZUV::TimedAreaInfo m_map;
};

// Three 10 x 10 squares: 1 = [0,10]^2, 2 = [10,20] x [0,10] east of it and
// 3 = [10,20] x [10,20] north of 2, linked 1-2 and 2-3 only.
ZUV::TimedAreaInfo lShapedMap();

// Three 10 x 10 squares in a row, [0,30] x [0,10], linked 1-2 and 2-3; the
// middle one holds middlePopulation persons.
ZUV::TimedAreaInfo rowOfThreeMap(int middlePopulation);

// Two 10 x 10 squares side by side with no link between them.
ZUV::TimedAreaInfo unlinkedPairMap();

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_COMPONENT_MAPBUILDER_H
