/*
 * Grows one area map in memory through chained calls: each step appends to the CORBA sequences
 * inside m_map and returns the builder, and the functions at the end copy a finished map out. A
 * link is stored in the area it leaves from, so that area has to be appended before the link is.
 */
#include "MapBuilder.h"

#include <stdexcept>

namespace itinerix::test {

MapBuilder& MapBuilder::area(int id, int population, std::initializer_list<Point> corners) {
  const CORBA::ULong n = m_map.data.length();
  m_map.data.length(n + 1);
  ZUV::AreaInfo& info = m_map.data[n];
  info.id = id;
  info.population = population;
  info.vertexes.length(static_cast<CORBA::ULong>(corners.size()));
  CORBA::ULong j = 0;
  for (const Point& corner : corners) {
    info.vertexes[j].x = corner.first;
    info.vertexes[j].y = corner.second;
    ++j;
  }
  return *this;
}

MapBuilder& MapBuilder::rectangle(int id, int population, double x0, double y0, double x1,
                                  double y1) {
  return area(id, population, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Only `from` is looked up. `to` is stored as given, so a single link may name an id that has no
// area, while mutualLink needs both areas present.
MapBuilder& MapBuilder::link(int from, int to, Point p1, Point p2) {
  ZUV::AreaInfo& info = areaWithId(from);
  const CORBA::ULong k = info.links.length();
  info.links.length(k + 1);
  info.links[k].id = to;
  info.links[k].boder.p1.x = p1.first;
  info.links[k].boder.p1.y = p1.second;
  info.links[k].boder.p2.x = p2.first;
  info.links[k].boder.p2.y = p2.second;
  return *this;
}

MapBuilder& MapBuilder::mutualLink(int a, int b, Point p1, Point p2) {
  link(a, b, p1, p2);
  // Reversed because neighbouring counter-clockwise areas run along a shared edge in opposite
  // directions: (10, 0) to (10, 10) for square 1 is (10, 10) to (10, 0) for square 2.
  return link(b, a, p2, p1);
}

ZUV::AreaInfo& MapBuilder::areaWithId(int id) {
  // Counting down with i - 1 as the index keeps the unsigned counter from wrapping on an empty
  // map.
  for (CORBA::ULong i = m_map.data.length(); i > 0; --i) {
    if (m_map.data[i - 1].id == id) return m_map.data[i - 1];
  }
  throw std::invalid_argument("MapBuilder: no area with that id");
}

ZUV::TimedAreaInfo lShapedMap() {
  // map() refers into the temporary builder; returning by value copies the map before that builder
  // is destroyed.
  return MapBuilder()
      .rectangle(1, 0, 0, 0, 10, 10)
      .rectangle(2, 0, 10, 0, 20, 10)
      .rectangle(3, 0, 10, 10, 20, 20)
      .mutualLink(1, 2, {10, 0}, {10, 10})
      .mutualLink(2, 3, {20, 10}, {10, 10})
      .map();
}

ZUV::TimedAreaInfo rowOfThreeMap(int middlePopulation) {
  return MapBuilder()
      .rectangle(1, 0, 0, 0, 10, 10)
      .rectangle(2, middlePopulation, 10, 0, 20, 10)
      .rectangle(3, 0, 20, 0, 30, 10)
      .mutualLink(1, 2, {10, 0}, {10, 10})
      .mutualLink(2, 3, {20, 0}, {20, 10})
      .map();
}

ZUV::TimedAreaInfo unlinkedPairMap() {
  return MapBuilder().rectangle(1, 0, 0, 0, 10, 10).rectangle(2, 0, 10, 0, 20, 10).map();
}

}  // namespace itinerix::test
