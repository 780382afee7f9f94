/*
 * Turns GeoJSON text into a FloorPlan by walking the parsed document from the collection down to
 * single positions, checking types, counts and ranges on the way. Each step receives a value
 * together with its path, so a SchemaError thrown at any depth already tells the place, and
 * parseFloorPlanText turns it into a FloorPlanError with the source name in front. One
 * GeometryReader serves the whole document, because its running count of positions limits the file
 * and not the feature. The first problem ends the reading, so a caller gets a complete plan or an
 * exception. Whether rings cross or enclose any surface is not examined here.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "FloorPlan.h"
#include "InputFile.h"
#include "JsonDocument.h"
#include "MapFile.h"

namespace itinerix {
namespace {

[[noreturn]] void fail(const std::string& path, const std::string& problem) {
  throw SchemaError{path, problem};
}

// The result refers into object, which must outlive it. Callers make sure that object is a JSON
// object first, so that a wrong type is reported as such and not as a missing key.
const Json& member(const Json& object, const std::string& path, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) {
    fail(path, std::string("missing key \"") + key + "\"");
  }
  return *found;
}

void expectType(const Json& object, const std::string& path, const char* type) {
  if (!object.is_object()) {
    fail(path, "expected an object, got " + describeJsonValue(object));
  }
  const Json& value = member(object, path, "type");
  if (!value.is_string() || value.get_ref<const std::string&>() != type) {
    fail(joinKey(path, "type"),
         std::string("expected \"") + type + "\", got " + describeJsonValue(value));
  }
}

const Json& arrayAt(const Json& value, const std::string& path) {
  if (!value.is_array()) {
    fail(path, "expected an array, got " + describeJsonValue(value));
  }
  return value;
}

class GeometryReader {
 public:
  Vec2 position(const Json& value, const std::string& path) {
    // Counted before the value is looked at, so the limit stops the walk while it runs. Closing
    // positions count too: a triangle ring uses up 4 positions and yields 3 corners.
    if (++positions_ > kMaxFloorPlanPositions) {
      fail(path, "more than " + std::to_string(kMaxFloorPlanPositions) + " positions in the file");
    }
    // A third element (altitude) is allowed and ignored: the plan is flat.
    if (!value.is_array() || value.size() < 2 || value.size() > 3) {
      fail(path, "expected [x, y], got " + describeJsonValue(value));
    }
    double xy[2];
    for (std::size_t k = 0; k < 2; ++k) {
      if (!value[k].is_number()) {
        fail(joinIndex(path, k), "expected a number, got " + describeJsonValue(value[k]));
      }
      xy[k] = value[k].get<double>();
      // Written as a negated <= so that a NaN would be refused as well. The limit itself is
      // allowed, with either sign.
      if (!(std::fabs(xy[k]) <= kMaxCoordinate)) {
        fail(joinIndex(path, k),
             value[k].dump() + " is beyond the largest coordinate, " + Json(kMaxCoordinate).dump());
      }
    }
    return Vec2(xy[0], xy[1]);
  }

  Ring ring(const Json& value, const std::string& path) {
    const Json& positions = arrayAt(value, path);
    // Four positions are a triangle with its closing one. The check must precede the lines below:
    // for an empty array size() - 1 would wrap around and back() would have no element.
    if (positions.size() < 4) {
      fail(path, "a ring needs at least 4 positions, got " + std::to_string(positions.size()));
    }
    Ring points;
    points.reserve(positions.size() - 1);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      points.push_back(position(positions[i], joinIndex(path, i)));
    }
    const Vec2 closing = points.back();
    points.pop_back();
    // Compared exactly, without tolerance: a ring from (0, 0) that ends at (0, 0.0001) counts as
    // open.
    if (closing.x != points.front().x || closing.y != points.front().y) {
      fail(path, "the ring is not closed: its last position differs from its first");
    }
    return points;
  }

  // The first ring is the outline and the others are holes, so hole k - 1 has index k in the path.
  // The direction of the rings is kept as given.
  FloorPolygon polygon(const Json& value, const std::string& path) {
    const Json& rings = arrayAt(value, path);
    if (rings.empty()) {
      fail(path, "a polygon needs its outline ring");
    }
    FloorPolygon polygon;
    polygon.outline = ring(rings[0], joinIndex(path, 0));
    for (std::size_t i = 1; i < rings.size(); ++i) {
      polygon.holes.push_back(ring(rings[i], joinIndex(path, i)));
    }
    return polygon;
  }

  // Unlike ring(), this keeps the last position: n positions give n - 1 segments.
  std::vector<Vec2> line(const Json& value, const std::string& path) {
    const Json& positions = arrayAt(value, path);
    if (positions.size() < 2) {
      fail(path, "a line needs at least 2 positions, got " + std::to_string(positions.size()));
    }
    std::vector<Vec2> points;
    for (std::size_t i = 0; i < positions.size(); ++i) {
      points.push_back(position(positions[i], joinIndex(path, i)));
    }
    return points;
  }

 private:
  std::size_t positions_ = 0;
};

long readPopulation(const Json& properties, const std::string& path) {
  const auto found = properties.find("population");
  if (found == properties.end() || found->is_null()) {
    return 0;
  }
  const std::string where = joinKey(path, "population");
  // A floating-point value such as 12.5 is refused, not rounded.
  if (!found->is_number_integer()) {
    fail(where, "expected an integer, got " + describeJsonValue(*found));
  }
  // Each branch reads the number in the signedness it is stored with, so neither comparison sees a
  // wrapped value: an unsigned 3000000000 fails the first, -1 the second.
  const bool fits =
      found->is_number_unsigned()
          ? found->get<std::uint64_t>() <=
                static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
          : found->get<std::int64_t>() >= 0 &&
                found->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!fits) {
    fail(where, found->dump() + " is not a count of persons from 0 to 2147483647");
  }
  return static_cast<long>(found->get<std::int64_t>());
}

// Absent and null both mean no door. Anything else that is not a boolean, such as 1 or "true", is
// an error, so a mistyped flag cannot pass for false.
bool readDoorFlag(const Json& properties, const std::string& path) {
  const auto found = properties.find("door");
  if (found == properties.end() || found->is_null()) {
    return false;
  }
  if (!found->is_boolean()) {
    fail(joinKey(path, "door"), "expected true or false, got " + describeJsonValue(*found));
  }
  return found->get<bool>();
}

std::string readName(const Json& properties, const std::string& path) {
  const auto found = properties.find("name");
  if (found == properties.end() || found->is_null()) {
    return "";
  }
  if (!found->is_string()) {
    fail(joinKey(path, "name"), "expected a string, got " + describeJsonValue(*found));
  }
  return found->get<std::string>();
}

// Adds at most one door or region to the plan. The index counts all features, skipped links
// included: a polygon after one link gets feature 1.
void readFeature(const Json& feature, std::size_t index, const std::string& path,
                 GeometryReader& reader, FloorPlan& plan) {
  expectType(feature, path, "Feature");
  // An empty object stands in for absent or null properties, so the lookups below need no special
  // case. It is static because properties is a reference to it.
  static const Json kNoProperties = Json::object();
  const std::string propertiesPath = joinKey(path, "properties");
  const auto found = feature.find("properties");
  const Json& properties = found == feature.end() || found->is_null() ? kNoProperties : *found;
  if (!properties.is_object()) {
    fail(propertiesPath, "expected an object or null, got " + describeJsonValue(properties));
  }
  const std::string geometryPath = joinKey(path, "geometry");
  const Json& geometry = member(feature, path, "geometry");
  if (!geometry.is_object()) {
    fail(geometryPath, "expected a geometry object, got " + describeJsonValue(geometry));
  }
  const Json& type = member(geometry, geometryPath, "type");
  // A type that is not a string becomes an empty name, matches no geometry and ends in the error
  // below, which shows the value found.
  const std::string typeName = type.is_string() ? type.get<std::string>() : "";
  const std::string coordinatesPath = joinKey(geometryPath, "coordinates");
  const bool door = readDoorFlag(properties, propertiesPath);
  if (typeName == "LineString") {
    // Only the presence of both keys matters. The link's coordinates are not read, so they do not
    // count towards the position limit.
    if (!door && properties.contains("from") && properties.contains("to")) {
      return;  // a link drawn by --to-geojson: the map builder finds links itself
    }
    if (!door) {
      fail(path, "a LineString feature must be a door (property \"door\": true)");
    }
    plan.doors.push_back(
        Door{index, reader.line(member(geometry, geometryPath, "coordinates"), coordinatesPath)});
    return;
  }
  if (typeName != "Polygon" && typeName != "MultiPolygon") {
    fail(joinKey(geometryPath, "type"),
         "expected \"Polygon\", \"MultiPolygon\" or a door's \"LineString\", got " +
             describeJsonValue(type));
  }
  if (door) {
    fail(propertiesPath, "a door must be a LineString, not a " + typeName);
  }
  Region region;
  region.feature = index;
  region.population = readPopulation(properties, propertiesPath);
  region.name = readName(properties, propertiesPath);
  const Json& coordinates = member(geometry, geometryPath, "coordinates");
  // Both types end as a list of polygons in one region, with one population for all of them
  // together.
  if (typeName == "Polygon") {
    region.polygons.push_back(reader.polygon(coordinates, coordinatesPath));
  } else {
    const Json& polygons = arrayAt(coordinates, coordinatesPath);
    if (polygons.empty()) {
      fail(coordinatesPath, "a MultiPolygon needs at least one polygon");
    }
    for (std::size_t i = 0; i < polygons.size(); ++i) {
      region.polygons.push_back(reader.polygon(polygons[i], joinIndex(coordinatesPath, i)));
    }
  }
  plan.regions.push_back(std::move(region));
}

FloorPlan readFloorPlan(const Json& document) {
  expectType(document, "", "FeatureCollection");
  const Json& features = arrayAt(member(document, "", "features"), "features");
  FloorPlan plan;
  GeometryReader reader;
  for (std::size_t i = 0; i < features.size(); ++i) {
    readFeature(features[i], i, joinIndex("features", i), reader, plan);
  }
  // A plan holding only doors or links is refused too.
  if (plan.regions.empty()) {
    fail("features", "no Polygon or MultiPolygon feature: the plan has no free space");
  }
  return plan;
}

}  // namespace

FloorPlan parseFloorPlanText(const std::string& text, const std::string& sourceName) {
  // Checked before parsing, so oversized text never reaches the parser; exactly 64 MiB still
  // passes.
  if (text.size() > kMaxFloorPlanBytes) {
    throw FloorPlanError(sourceName + ": larger than " + std::to_string(kMaxFloorPlanBytes >> 20) +
                         " MiB");
  }
  try {
    return readFloorPlan(parseJsonDocument(text));
  } catch (const SchemaError& e) {
    // An empty path stands for the document itself: without its features the message reads
    // plan.geojson: top level: missing key "features".
    throw FloorPlanError(sourceName + ": " + (e.path.empty() ? "top level" : e.path) + ": " +
                         e.problem);
  } catch (const SyntaxError& e) {
    throw FloorPlanError(sourceName + ":" + describeSyntaxError(text, e));
  }
}

FloorPlan loadFloorPlan(const std::string& path) {
  std::string text;
  try {
    text = readInputFile(path, kMaxFloorPlanBytes);
  } catch (const MapFileError& e) {
    // The text is passed on unchanged; only the type changes, so callers have one exception to
    // catch for file, syntax and schema problems.
    throw FloorPlanError(e.what());
  }
  return parseFloorPlanText(text, path);
}

}  // namespace itinerix
