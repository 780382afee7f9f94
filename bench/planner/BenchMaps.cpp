/*
 * Supplies the planner benchmarks with repeatable input: a map generated from a fixed seed and
 * kept until the process ends, and start, goal and query points computed from that map's vertexes.
 */
#include "BenchMaps.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>

#include "MapGenerator.h"

namespace itinerix {
namespace bench {

namespace {

// The mean of the corners, not the area centroid; needs at least one vertex, since their count
// divides.
Vec2 centreOf(const ZUV::AreaInfo& area) {
  double x = 0;
  double y = 0;
  for (CORBA::ULong k = 0; k < area.vertexes.length(); ++k) {
    x += area.vertexes[k].x;
    y += area.vertexes[k].y;
  }
  const double n = area.vertexes.length();
  return Vec2(x / n, y / n);
}

}  // namespace

const ZUV::TimedAreaInfo& gridReply(int areaCount) {
  static std::map<int, std::unique_ptr<ZUV::TimedAreaInfo>> replies;
  // A new size gets a null entry here, filled below; references returned earlier stay valid as
  // sizes are added.
  std::unique_ptr<ZUV::TimedAreaInfo>& reply = replies[areaCount];
  if (!reply) {
    GridMapOptions options;
    options.areaCount = areaCount;
    options.seed = 42;
    options.jitter = 0.1;
    options.maxDensity = 1.0;
    options.crowdedShare = 0.02;
    reply.reset(new ZUV::TimedAreaInfo(generateGridMap(options)));
  }
  return *reply;
}

Vec2 firstCellCentre(const ZUV::TimedAreaInfo& reply) { return centreOf(reply.data[0]); }

Vec2 lastCellCentre(const ZUV::TimedAreaInfo& reply) {
  return centreOf(reply.data[reply.data.length() - 1]);
}

std::vector<Vec2> queryPoints(const ZUV::TimedAreaInfo& reply, int count) {
  // The maxima start at 0, so the box is taken to begin at the origin.
  double x1 = 0;
  double y1 = 0;
  for (CORBA::ULong i = 0; i < reply.data.length(); ++i) {
    for (CORBA::ULong k = 0; k < reply.data[i].vertexes.length(); ++k) {
      x1 = std::max(x1, reply.data[i].vertexes[k].x);
      y1 = std::max(y1, reply.data[i].vertexes[k].y);
    }
  }
  std::mt19937 rng(5);
  // With x1 = 100, x runs from -5 to 105.
  std::uniform_real_distribution<double> x(-0.05 * x1, 1.05 * x1);
  std::uniform_real_distribution<double> y(-0.05 * y1, 1.05 * y1);
  std::vector<Vec2> points;
  for (int k = 0; k < count; ++k) {
    points.emplace_back(x(rng), y(rng));
  }
  return points;
}

}  // namespace bench
}  // namespace itinerix
