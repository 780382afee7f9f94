/*
 * Turns a map into GeoJSON text in two passes over its areas, polygons first and link lines
 * second. Each feature is built as a small Json value, dumped and streamed out at once, so the
 * whole map is not held as one Json tree. Coordinates go through position(), whose exception
 * leaves formatMapGeoJson before any text is returned.
 */
#include "GeoJsonExport.h"

#include <cmath>
#include <sstream>

#include "JsonDocument.h"
#include "MapFile.h"

namespace itinerix {
namespace {

Json position(const RTC::Point2D& p, const std::string& sourceName, const std::string& where) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    throw MapFileError(sourceName + ": " + where +
                       ": a coordinate is not finite; GeoJSON cannot hold it");
  }
  return Json::array({p.x, p.y});
}

Json feature(Json geometry, Json properties) {
  return Json{{"type", "Feature"},
              {"properties", std::move(properties)},
              {"geometry", std::move(geometry)}};
}

// Shoelace sum left undivided because the caller needs just its sign. With no vertexes the loop is
// skipped, so "% n" is not reached and the result is 0.
double signedTwiceSurface(const ZUV::AreaInfo& area) {
  double sum = 0;
  const CORBA::ULong n = area.vertexes.length();
  for (CORBA::ULong j = 0; j < n; ++j) {
    const RTC::Point2D& a = area.vertexes[j];
    const RTC::Point2D& b = area.vertexes[(j + 1) % n];
    sum += a.x * b.y - a.y * b.x;
  }
  return sum;
}

Json areaFeature(const ZUV::AreaInfo& area, const std::string& sourceName,
                 const std::string& where) {
  const CORBA::ULong n = area.vertexes.length();
  Json ring = Json::array();
  const bool reverse = signedTwiceSurface(area) < 0;
  // k runs up to n itself to repeat the first vertex, since GeoJSON rings must be closed. For n =
  // 4 the order is 0 1 2 3 0, or 0 3 2 1 0 when reversed. The n > 0 test prevents a modulo by zero
  // and leaves the ring empty.
  for (CORBA::ULong k = 0; k <= n && n > 0; ++k) {
    const CORBA::ULong j = reverse ? (n - k % n) % n : k % n;
    ring.push_back(
        position(area.vertexes[j], sourceName, where + ".vertexes[" + std::to_string(j) + "]"));
  }
  return feature(Json{{"type", "Polygon"}, {"coordinates", Json::array({std::move(ring)})}},
                 Json{{"id", area.id}, {"population", area.population}});
}

}  // namespace

std::string formatMapGeoJson(const ZUV::TimedAreaInfo& map, const std::string& sourceName) {
  std::ostringstream out;
  out << "{\"type\": \"FeatureCollection\", \"features\": [";
  // Starts without a comma and carries over into the link loop, so the last polygon and the first
  // line are also separated.
  const char* separator = "\n";
  for (CORBA::ULong i = 0; i < map.data.length(); ++i) {
    out << separator
        << areaFeature(map.data[i], sourceName, "areas[" + std::to_string(i) + "]").dump();
    separator = ",\n";
  }
  for (CORBA::ULong i = 0; i < map.data.length(); ++i) {
    const ZUV::AreaInfo& area = map.data[i];
    for (CORBA::ULong k = 0; k < area.links.length(); ++k) {
      const std::string where = "areas[" + std::to_string(i) + "].links[" + std::to_string(k) + "]";
      const ZUV::AreaLink& link = area.links[k];
      const Json line = Json::array({position(link.boder.p1, sourceName, where + ".p1"),
                                     position(link.boder.p2, sourceName, where + ".p2")});
      out << separator
          << feature(Json{{"type", "LineString"}, {"coordinates", line}},
                     Json{{"from", area.id}, {"to", link.id}})
                 .dump();
    }
  }
  out << "\n]}\n";
  return out.str();
}

}  // namespace itinerix
