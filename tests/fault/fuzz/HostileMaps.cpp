/*
 * Builds maps that are hard on the planner, with the status expected for each query, and reply
 * bodies that are not valid CDR. Most maps are assembled in a builder that refers to areas by
 * index while links carry ids, so duplicate, unknown and self-referring ids can be expressed
 * freely. Cells are 10 wide and start at the origin, which lets a query name a cell by its middle:
 * x = 5 is the first, 15 the second. The expected statuses stand in the order of the queries. The
 * malformed bodies are cut from a sound encoding or written word by word.
 */
#include "HostileMaps.h"

#include <cmath>
#include <limits>
#include <utility>

#include "FuzzInput.h"
#include "MapGenerator.h"

namespace itinerix {
namespace fuzz {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMinId = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxId = std::numeric_limits<std::int32_t>::max();

// Collects areas as plain vectors and converts once: growing a CORBA
// sequence element by element copies it every time.
class ReplyBuilder {
 public:
  // Returns the position of the new area, which link() takes as its origin. An id would not do,
  // since several areas may share one.
  std::size_t area(std::int32_t id, std::vector<Vec2> corners, std::int32_t population = 0) {
    m_areas.push_back(AreaRecord{id, population, std::move(corners), {}});
    return m_areas.size() - 1;
  }
  // Adds one direction; a two-way connection needs a second call. The position must come from
  // area(), while neighbourId is stored as given and need not belong to an area.
  void link(std::size_t from, std::int32_t neighbourId, Vec2 p1, Vec2 p2) {
    m_areas[from].links.push_back(Link{neighbourId, p1, p2});
  }
  ZUV::TimedAreaInfo build() const;

 private:
  struct Link {
    std::int32_t id;
    Vec2 p1;
    Vec2 p2;
  };
  struct AreaRecord {
    std::int32_t id;
    std::int32_t population;
    std::vector<Vec2> corners;
    std::vector<Link> links;
  };
  std::vector<AreaRecord> m_areas;
};

RTC::Point2D toPoint(Vec2 v) {
  RTC::Point2D p;
  p.x = v.x;
  p.y = v.y;
  return p;
}

ZUV::TimedAreaInfo ReplyBuilder::build() const {
  ZUV::TimedAreaInfo reply;
  // A fixed time stamp keeps the encoded octets the same from run to run.
  reply.tm.sec = 0;
  reply.tm.nsec = 0;
  reply.data.length(static_cast<CORBA::ULong>(m_areas.size()));
  for (CORBA::ULong i = 0; i < reply.data.length(); ++i) {
    const AreaRecord& record = m_areas[i];
    ZUV::AreaInfo& out = reply.data[i];
    out.id = record.id;
    out.population = record.population;
    // The length is set before the elements are assigned, because indexing a CORBA sequence does
    // not extend it.
    out.vertexes.length(static_cast<CORBA::ULong>(record.corners.size()));
    for (CORBA::ULong j = 0; j < out.vertexes.length(); ++j) {
      out.vertexes[j] = toPoint(record.corners[j]);
    }
    out.links.length(static_cast<CORBA::ULong>(record.links.size()));
    for (CORBA::ULong k = 0; k < out.links.length(); ++k) {
      out.links[k].id = record.links[k].id;
      out.links[k].boder.p1 = toPoint(record.links[k].p1);
      out.links[k].boder.p2 = toPoint(record.links[k].p2);
    }
  }
  return reply;
}

// The 10x10 cell at column c of the first row, counter-clockwise.
std::vector<Vec2> cell(int c) {
  const double x = 10.0 * c;
  return {Vec2(x, 0), Vec2(x + 10, 0), Vec2(x + 10, 10), Vec2(x, 10)};
}

// Cells 0..ids.size()-1 in a row; neighbours linked both ways through their
// shared edge, each listed in its own counter-clockwise order.
ReplyBuilder cellRow(const std::vector<std::int32_t>& ids) {
  ReplyBuilder b;
  for (std::size_t c = 0; c < ids.size(); ++c) b.area(ids[c], cell(static_cast<int>(c)));
  // Written as c + 1 < size so that an empty list ends the loop at once; size - 1 would wrap.
  for (std::size_t c = 0; c + 1 < ids.size(); ++c) {
    // The edge shared by cells c and c + 1: for c = 0 it is x = 10, listed upwards from the left
    // cell and downwards from the right one.
    const double x = 10.0 * (c + 1);
    b.link(c, ids[c + 1], Vec2(x, 0), Vec2(x, 10));
    b.link(c + 1, ids[c], Vec2(x, 10), Vec2(x, 0));
  }
  return b;
}

// Corners on a circle of radius r around (5, 5); alternate corners pulled in
// to `inner` * r make a star, which is not convex.
std::vector<Vec2> ring(CORBA::ULong count, double inner) {
  std::vector<Vec2> corners;
  corners.reserve(count);
  for (CORBA::ULong k = 0; k < count; ++k) {
    // Angles grow from 0, so the corners run counter-clockwise: four corners with inner = 1 are
    // (10, 5), (5, 10), (0, 5) and (5, 0).
    const double a = 2 * kPi * k / count;
    // With inner = 0.5 the odd corners lie at radius 2.5. The count must be even for the
    // alternation to hold where the ring closes.
    const double r = (k % 2 == 1) ? 5 * inner : 5;
    corners.emplace_back(5 + r * std::cos(a), 5 + r * std::sin(a));
  }
  return corners;
}

// Sets a heading other than the default zero and leaves velocity, constB and safetyRadius at their
// defaults.
CycleParams withQueries(std::vector<Query> queries) {
  CycleParams params;
  params.goalHeading = 0.25;
  params.queries = std::move(queries);
  return params;
}

PointRef vertexMeanOf(std::uint16_t area) {
  PointRef ref;
  ref.kind = PointRef::VertexMean;
  ref.area = area;
  return ref;
}

// Puts one area of 100,000 corners beside an ordinary cell. The queries go from the ring to the
// cell, back again, within the ring, and from (50, 50), outside both. For the star all four are
// expected out of area, as each has at least one end in the star, which is not convex.
HostileMap hugeArea(const std::string& name, double inner, std::vector<PlanStatus> expected) {
  ReplyBuilder b;
  // The ring reaches x = 10 at (10, 5), where it touches the left edge of the second cell; the
  // links below use that whole edge as the border.
  b.area(1, ring(100000, inner));
  b.area(2, cell(1));
  b.link(0, 2, Vec2(10, 0), Vec2(10, 10));
  b.link(1, 1, Vec2(10, 10), Vec2(10, 0));
  return HostileMap{name, b.build(),
                    withQueries({rawQuery(5, 5, 15, 5), rawQuery(15, 5, 5, 5), rawQuery(5, 5, 7, 5),
                                 rawQuery(50, 50, 5, 5)}),
                    std::move(expected)};
}

HostileMap nanAndInfiniteCorners() {
  ReplyBuilder b = cellRow({1, 2, 3});
  // The corners are spoilt after the build, so the links keep their finite borders and the cells
  // stay connected.
  ZUV::TimedAreaInfo reply = b.build();
  // A NaN corner makes the angle sum NaN: the cell counts as convex, its
  // centroid is NaN and it contains every point.
  reply.data[1].vertexes[2].x = kNaN;
  reply.data[1].vertexes[2].y = kNaN;
  // Moves the lower right corner of the third cell from (30, 0) to infinity. The first query ends
  // in that cell and must still be planned.
  reply.data[2].vertexes[1].x = kInf;
  return HostileMap{
      "NaNAndInfiniteCorners",
      reply,
      withQueries({rawQuery(5, 5, 25, 5), rawQuery(15, 5, 5, 5), rawQuery(kNaN, kNaN, 5, 5),
                   rawQuery(5, 5, kInf, -kInf)}),
      // A non-finite start or goal lies in no area.
      {PlanStatus::Planned, PlanStatus::Planned, PlanStatus::OutOfArea, PlanStatus::OutOfArea}};
}

HostileMap selfLinksAndUnknownIds() {
  ReplyBuilder b;
  b.area(1, cell(0));
  b.area(2, cell(1));
  b.area(3, cell(2));
  // A link from the first cell to itself, along its lower edge.
  b.link(0, 1, Vec2(0, 0), Vec2(10, 0));
  b.link(0, 999, Vec2(10, 0), Vec2(10, 10));
  // Only the second cell names the first; seeding enters it all the same,
  // and the first pair's border is the all-zero line.
  b.link(1, 1, Vec2(10, 10), Vec2(10, 0));
  b.link(1, 2, Vec2(10, 0), Vec2(20, 0));
  // The third cell links to itself alone, through a border of no length, and no other cell names
  // it. The second and third queries therefore have no path.
  b.link(2, 3, Vec2(20, 0), Vec2(20, 0));
  return HostileMap{
      "SelfLinksAndUnknownIds",
      b.build(),
      withQueries({rawQuery(5, 5, 15, 5), rawQuery(15, 5, 25, 5), rawQuery(25, 5, 5, 5)}),
      {PlanStatus::Planned, PlanStatus::NoPath, PlanStatus::NoPath}};
}

HostileMap extremeAndDuplicateIds() {
  // The second and fourth cells share kMaxId, and the third query ends at (35, 5), in the later of
  // the two. The last query starts in the cell with id 0, which is an ordinary area and must not
  // be taken for a missing one.
  ReplyBuilder b = cellRow({kMinId, kMaxId, -1, kMaxId, 0});
  // The id -1 cannot be told from "no area": a start there is out of area.
  return HostileMap{
      "ExtremeAndDuplicateIds",
      b.build(),
      withQueries({rawQuery(5, 5, 15, 5), rawQuery(25, 5, 5, 5), rawQuery(5, 5, 35, 5),
                   rawQuery(45, 5, 5, 5)}),
      {PlanStatus::Planned, PlanStatus::OutOfArea, PlanStatus::Planned, PlanStatus::Planned}};
}

HostileMap emptyAreas() {
  // Areas of no, one and two corners enclose nothing. The queries lie on those corners and on the
  // line between them, at (0.5, 0.5), and must still be out of area.
  ReplyBuilder b;
  b.area(0, {});
  b.area(0, {Vec2(1, 1)});
  b.area(-5, {Vec2(0, 0), Vec2(1, 1)});
  return HostileMap{"EmptyAndDegenerateAreas",
                    b.build(),
                    withQueries({rawQuery(0, 0, 1, 1), rawQuery(0.5, 0.5, 0, 0)}),
                    {PlanStatus::OutOfArea, PlanStatus::OutOfArea}};
}

HostileMap emptyReply() {
  return HostileMap{"EmptyReply",
                    ReplyBuilder().build(),
                    withQueries({rawQuery(0, 0, 0, 0)}),
                    {PlanStatus::OutOfArea}};
}

HostileMap hundredThousandLinks() {
  ReplyBuilder b = cellRow({1, 2});
  // The borders shrink towards (10, 10): k = 0 spans the whole edge, k = 50000 starts at y = 5 and
  // the last at 9.9999. They come on top of the link cellRow made, and all name the same
  // neighbour.
  for (int k = 0; k < 100000; ++k) b.link(0, 2, Vec2(10, 0.0001 * k), Vec2(10, 10));
  b.link(0, 2, Vec2(10, 0), Vec2(10, 10));
  return HostileMap{"HundredThousandLinks",
                    b.build(),
                    withQueries({rawQuery(5, 5, 15, 5), rawQuery(15, 5, 5, 5)}),
                    {PlanStatus::Planned, PlanStatus::Planned}};
}

HostileMap generatedGrid(const std::string& name, int areaCount, int columns) {
  GridMapOptions options;
  options.areaCount = areaCount;
  options.columns = columns;
  // The fixed seed makes the generated map the same in each run, so one expected status can hold.
  options.seed = 7;
  options.jitter = 0.1;
  options.maxDensity = 1.0;
  // Goes from the first area to the last. The index has to fit in 16 bits, which the 10,000 areas
  // used here do.
  CycleParams params = withQueries(
      {Query{vertexMeanOf(0), vertexMeanOf(static_cast<std::uint16_t>(areaCount - 1))}});
  return HostileMap{name, generateGridMap(options), params, {PlanStatus::Planned}};
}

// Writes consecutive four-octet words, enough to spell out the ids, populations and lengths at the
// front of a body by hand.
std::vector<std::uint8_t> littleEndianWords(const std::vector<std::uint32_t>& words) {
  ByteWriter out;
  for (std::uint32_t w : words) out.u32(w);
  return out.data();
}

}  // namespace

// Sets kind and coordinates; area and item stay 0, since a Raw point is resolved without looking
// at the map.
Query rawQuery(double sx, double sy, double gx, double gy) {
  Query q;
  q.start.kind = PointRef::Raw;
  q.start.raw = Vec2(sx, sy);
  q.goal.kind = PointRef::Raw;
  q.goal.raw = Vec2(gx, gy);
  return q;
}

ZUV::TimedAreaInfo threeCellRow() { return cellRow({1, 2, 3}).build(); }

std::vector<HostileMap> hostileMaps() {
  std::vector<HostileMap> maps;
  maps.push_back(hugeArea(
      "HundredThousandCornerConvexArea", 1.0,
      {PlanStatus::Planned, PlanStatus::Planned, PlanStatus::Planned, PlanStatus::OutOfArea}));
  maps.push_back(hugeArea("HundredThousandCornerStar", 0.5,
                          {PlanStatus::OutOfArea, PlanStatus::OutOfArea, PlanStatus::OutOfArea,
                           PlanStatus::OutOfArea}));
  maps.push_back(nanAndInfiniteCorners());
  maps.push_back(selfLinksAndUnknownIds());
  maps.push_back(extremeAndDuplicateIds());
  maps.push_back(emptyAreas());
  maps.push_back(emptyReply());
  maps.push_back(hundredThousandLinks());
  maps.push_back(generatedGrid("TenThousandAreaGrid", 10000, 0));
  maps.push_back(generatedGrid("FiveThousandAreaCorridor", 5000, 5000));
  return maps;
}

std::vector<GarbageBody> garbageBodies() {
  // Encoded little-endian, so the pieces cut from it below carry false as their byte order.
  const std::vector<std::uint8_t> sound = encodeReply(threeCellRow(), false);
  std::vector<GarbageBody> bodies;
  bodies.push_back(GarbageBody{"Empty", {}, false});
  bodies.push_back(GarbageBody{
      "CutInHalf", std::vector<std::uint8_t>(sound.begin(), sound.begin() + sound.size() / 2),
      false});
  // Three octets short, so the last double has five of its eight octets and everything before it
  // is intact.
  bodies.push_back(GarbageBody{"CutInLastDouble",
                               std::vector<std::uint8_t>(sound.begin(), sound.end() - 3), false});
  // The same octets read the other way round: the count of 3 areas becomes 0x03000000, over 50
  // million, far more than the body can hold.
  bodies.push_back(GarbageBody{"OtherByteOrder", sound, true});
  // tm, then data's length.
  bodies.push_back(
      GarbageBody{"BillionsOfAreas", littleEndianWords({0, 0, 0xFFFFFFF0u, 1, 2}), false});
  // tm, one area: id, population, no links, then the corner count.
  bodies.push_back(GarbageBody{
      "BillionsOfCorners", littleEndianWords({0, 0, 1, 7, 0, 0, 0x7FFFFFFFu, 0, 0, 0, 0}), false});
  // The sixth word is the link count, zero in the body before this one. It claims 0x40000000
  // links, about a billion, with 16 octets left to hold them.
  bodies.push_back(GarbageBody{"BillionsOfLinks",
                               littleEndianWords({0, 0, 1, 7, 0, 0x40000000u, 5, 0, 0, 0}), false});
  return bodies;
}

}  // namespace fuzz
}  // namespace itinerix
