/*
 * Converts the parameters of a planning cycle to and from octets, and turns the symbolic points of
 * its queries into coordinates on a given map. Reader and writer must keep the same field order
 * and the same conditional fields, because no tags or lengths mark them. Any map octets follow
 * directly, so a mismatch would shift those too. Points are resolved separately, once a reply is
 * available.
 */
#include "CycleParams.h"

namespace itinerix {
namespace fuzz {

namespace {

PointRef readPointRef(ByteReader& in) {
  PointRef ref;
  // The remainder maps any octet to one of the four kinds: 7 becomes 3, LinkMidpoint.
  ref.kind = static_cast<std::uint8_t>(in.u8() % 4);
  ref.area = in.u16();
  ref.item = in.u16();
  // The coordinates are present for Raw alone, so references differ in length; writePointRef has
  // the same condition.
  if (ref.kind == PointRef::Raw) {
    ref.raw.x = in.number();
    ref.raw.y = in.number();
  }
  return ref;
}

void writePointRef(ByteWriter& out, const PointRef& ref) {
  out.u8(ref.kind);
  out.u16(ref.area);
  out.u16(ref.item);
  if (ref.kind == PointRef::Raw) {
    out.number(ref.raw.x);
    out.number(ref.raw.y);
  }
}

Vec2 vertexMean(const ZUV::AreaInfo& area) {
  const CORBA::ULong n = area.vertexes.length();
  // Avoids dividing by zero below.
  if (n == 0) return Vec2();
  double sx = 0;
  double sy = 0;
  for (CORBA::ULong j = 0; j < n; ++j) {
    sx += area.vertexes[j].x;
    sy += area.vertexes[j].y;
  }
  return Vec2(sx / n, sy / n);
}

}  // namespace

CycleParams readCycleParams(ByteReader& in) {
  CycleParams params;
  params.velocity = in.number();
  params.constB = in.number();
  params.safetyRadius = in.number();
  params.goalHeading = in.number();
  // Gives 1 to kMaxQueries queries: octet 0 means one, octet 5 means two.
  const std::size_t count = 1 + in.u8() % kMaxQueries;
  for (std::size_t q = 0; q < count; ++q) {
    Query query;
    query.start = readPointRef(in);
    query.goal = readPointRef(in);
    params.queries.push_back(query);
  }
  return params;
}

void writeCycleParams(ByteWriter& out, const CycleParams& params) {
  out.number(params.velocity);
  out.number(params.constB);
  out.number(params.safetyRadius);
  out.number(params.goalHeading);
  // Stores the count less one, the inverse of the reader's formula: four queries are written as 3
  // and read as 1 + 3 % 4 = 4. This holds for 1 to kMaxQueries queries.
  out.u8(static_cast<std::uint8_t>(params.queries.size() - 1));
  for (const Query& query : params.queries) {
    writePointRef(out, query.start);
    writePointRef(out, query.goal);
  }
}

Vec2 resolvePoint(const ZUV::TimedAreaInfo& reply, const PointRef& ref) {
  if (ref.kind == PointRef::Raw) return ref.raw;
  // Must precede the remainder below, which is undefined for a length of zero.
  if (reply.data.length() == 0) return Vec2();
  // Wraps the index into the map: area 7 in a reply of three areas names index 1.
  const ZUV::AreaInfo& area = reply.data[ref.area % reply.data.length()];
  switch (ref.kind) {
    case PointRef::VertexMean:
      return vertexMean(area);
    case PointRef::Vertex:
      if (area.vertexes.length() == 0) return Vec2();
      return Vec2(area.vertexes[ref.item % area.vertexes.length()].x,
                  area.vertexes[ref.item % area.vertexes.length()].y);
    case PointRef::LinkMidpoint: {
      if (area.links.length() == 0) return Vec2();
      const ZUV::BorderLine& b = area.links[ref.item % area.links.length()].boder;
      return Vec2(0.5 * (b.p1.x + b.p2.x), 0.5 * (b.p1.y + b.p2.y));
    }
  }
  return Vec2();
}

}  // namespace fuzz
}  // namespace itinerix
