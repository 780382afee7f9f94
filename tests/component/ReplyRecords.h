// Small getAreaInfo replies built record by record, for the conversion and
// reading tests.
#ifndef ITINERIX_TESTS_COMPONENT_REPLYRECORDS_H
#define ITINERIX_TESTS_COMPONENT_REPLYRECORDS_H

#include <cmath>

#include "ZUV.hh"

namespace itinerix::test {

// Growing the sequence keeps the earlier elements, so the order of the calls is the order of the
// corners.
inline void addVertex(ZUV::AreaInfo& info, double x, double y) {
  const CORBA::ULong n = info.vertexes.length();
  info.vertexes.length(n + 1);
  info.vertexes[n].x = x;
  info.vertexes[n].y = y;
}

inline void addLink(ZUV::AreaInfo& info, CORBA::Long id, double x1, double y1, double x2,
                    double y2) {
  const CORBA::ULong n = info.links.length();
  info.links.length(n + 1);
  info.links[n].id = id;
  info.links[n].boder.p1.x = x1;
  info.links[n].boder.p1.y = y1;
  info.links[n].boder.p2.x = x2;
  info.links[n].boder.p2.y = y2;
}

// The returned reference points into reply.data. Adding another area grows that sequence and can
// move its elements, so an area has to be filled completely before the next addArea call, as
// twoRooms does with west and east.
inline ZUV::AreaInfo& addArea(ZUV::TimedAreaInfo& reply, CORBA::Long id,
                              CORBA::Long population) {
  const CORBA::ULong n = reply.data.length();
  reply.data.length(n + 1);
  reply.data[n].id = id;
  reply.data[n].population = population;
  return reply.data[n];
}

// The two time fields differ and are not zero, so a conversion that drops or swaps them shows.
inline ZUV::TimedAreaInfo emptyReply() {
  ZUV::TimedAreaInfo reply;
  reply.tm.sec = 17;
  reply.tm.nsec = 3;
  return reply;
}

// Two rooms with a NaN corner and a -0 coordinate: equal bits count, not
// equal values.
inline ZUV::TimedAreaInfo twoRooms() {
  ZUV::TimedAreaInfo reply = emptyReply();
  ZUV::AreaInfo& west = addArea(reply, 1, 3);
  addVertex(west, -0.0, 0);
  addVertex(west, 4, 0);
  addVertex(west, 4, 3);
  // NaN is unequal to itself and -0.0 equals 0.0, so comparing with == would reject a faithful
  // copy of this corner and miss a lost sign in the first one.
  addVertex(west, std::nan(""), 3);
  addLink(west, 2, 4, 0, 4, 3);
  ZUV::AreaInfo& east = addArea(reply, 2, 0);
  addVertex(east, 4, 0);
  addVertex(east, 9, 0);
  addVertex(east, 9, 3);
  addLink(east, 1, 4, 3, 4, 0);
  return reply;
}

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_COMPONENT_REPLYRECORDS_H
