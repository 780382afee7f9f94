/*
 * Feeds GeoJSON text to the floor plan reader and checks the regions and doors it returns or the
 * exact error message it throws. One good plan mixes the accepted kinds of feature; a table of bad
 * plans then runs through a single parameterized test. The last tests cover limits outside the
 * JSON itself: a text over the size limit and a file that cannot be opened. Messages are compared
 * whole, so a change of wording in the reader must be repeated here.
 */
#include <gtest/gtest.h>

#include <string>

#include "FloorPlan.h"
#include "FloorPlanCases.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

using test::collection;
using test::polygonFeature;

// A closed and valid 4 by 4 ring, so the cases that use it can fail only through the properties
// they add.
const std::string kSquare = "[[[0, 0], [4, 0], [4, 4], [0, 4], [0, 0]]]";

// The collection holds four features: a polygon with a hole, a MultiPolygon with null properties,
// a door, and a line with "from" and "to". The last has the form in which the map tool writes
// links as GeoJSON; it must be skipped without an error, which is why two regions and one door are
// expected from four features.
TEST(FloorPlanReaderTest, ReadsRegionsHolesPopulationNamesAndDoors) {
  const FloorPlan plan = parseFloorPlanText(
      collection(
          polygonFeature(
              "[[[0, 0], [4, 0], [4, 4], [0, 4], [0, 0]], [[1, 1], [1, 2], [2, 2], [1, 1]]]",
              R"({"population": 7, "name": "Hall", "colour": "red"})") +
          R"(, {"type": "Feature", "properties": null, "geometry": {"type": "MultiPolygon", "coordinates": [)" +
          "[[[4, 0, 3.5], [8, 0, 3.5], [8, 4, 3.5], [4, 0, 3.5]]], [[[9, 9], [10, 9], [10, 10], "
          "[9, 9]]]]}}" +
          R"(, {"type": "Feature", "properties": {"door": true}, "geometry": {"type": "LineString", "coordinates": [[4, 1], [4, 2]]}})" +
          R"(, {"type": "Feature", "properties": {"from": 1, "to": 2}, "geometry": {"type": "LineString", "coordinates": [[0, 0], [1, 1]]}})"),
      "plan.geojson");
  // The size checks are ASSERTs because the lines after them index into the vectors.
  ASSERT_EQ(plan.regions.size(), 2u);
  const Region& hall = plan.regions[0];
  EXPECT_EQ(hall.feature, 0u);
  EXPECT_EQ(hall.population, 7);
  EXPECT_EQ(hall.name, "Hall");
  ASSERT_EQ(hall.polygons.size(), 1u);
  // The reader drops the closing position: five positions in the text give four outline points,
  // and the hole's four give three.
  EXPECT_EQ(hall.polygons[0].outline.size(), 4u);
  ASSERT_EQ(hall.polygons[0].holes.size(), 1u);
  EXPECT_EQ(hall.polygons[0].holes[0].size(), 3u);
  const Region& wings = plan.regions[1];
  EXPECT_EQ(wings.feature, 1u);
  // Null properties are accepted and leave the population at 0.
  EXPECT_EQ(wings.population, 0);
  ASSERT_EQ(wings.polygons.size(), 2u);
  // Positions here carry a third number, 3.5, which is ignored: [8, 0, 3.5] is read as x 8 and y
  // 0.
  EXPECT_EQ(wings.polygons[0].outline[1].x, 8.0);
  EXPECT_EQ(wings.polygons[0].outline[1].y, 0.0);
  ASSERT_EQ(plan.doors.size(), 1u);
  // The feature number counts from 0 over the whole collection, not per kind, so the first door,
  // being the third feature, has number 2.
  EXPECT_EQ(plan.doors[0].feature, 2u);
  ASSERT_EQ(plan.doors[0].line.size(), 2u);
  EXPECT_EQ(plan.doors[0].line[1].y, 2.0);
}

// One refused text and the complete message it must give; the name labels the case in the test
// output.
struct BadPlan {
  const char* name;
  std::string text;
  std::string message;
};

class FloorPlanReaderBadInputTest : public ::testing::TestWithParam<BadPlan> {};

TEST_P(FloorPlanReaderBadInputTest, GivesOneMessageWithThePlace) {
  try {
    parseFloorPlanText(GetParam().text, "plan.geojson");
    // Reached only if the parser accepts the text; FAIL returns from the test instead of throwing,
    // so the handler below does not see it.
    FAIL() << "no error";
  } catch (const FloorPlanError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// Each text is meant to break one rule, so the message shows which check fired. Places are paths
// with indexes from 0: coordinates[0][1][0] is the x of the second position in the first ring.
// Syntax errors give line and column instead: the NotJson text has 9 characters, so its end is met
// at column 10. RingTooShort is closed, leaving its 3 positions as the only fault, and
// HugePopulation is one above the largest count, 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloorPlanReaderBadInputTest,
    ::testing::Values(
        BadPlan{"NotJson", "{\"type\": ",
                "plan.geojson:1:10: syntax error: unexpected end of input; expected '[', '{', or a "
                "literal"},
        BadPlan{"DuplicateKey", R"({"type": "FeatureCollection", "type": "x", "features": []})",
                "plan.geojson: top level: duplicate key \"type\""},
        BadPlan{"NotACollection", R"({"type": "Feature", "features": []})",
                "plan.geojson: type: expected \"FeatureCollection\", got the string \"Feature\""},
        BadPlan{"NoFeatures", R"({"type": "FeatureCollection"})",
                "plan.geojson: top level: missing key \"features\""},
        BadPlan{"NoRegions", collection(""),
                "plan.geojson: features: no Polygon or MultiPolygon feature: the plan has no free "
                "space"},
        BadPlan{"RingNotClosed",
                collection(polygonFeature("[[[0, 0], [4, 0], [4, 4], [0, 4], [0, 1]]]")),
                "plan.geojson: features[0].geometry.coordinates[0]: the ring is not closed: its "
                "last position "
                "differs from its first"},
        BadPlan{"RingTooShort", collection(polygonFeature("[[[0, 0], [4, 0], [0, 0]]]")),
                "plan.geojson: features[0].geometry.coordinates[0]: a ring needs at least 4 "
                "positions, got 3"},
        BadPlan{"PositionAsText",
                collection(polygonFeature(R"([[[0, 0], "4,0", [4, 4], [0, 0]]])")),
                "plan.geojson: features[0].geometry.coordinates[0][1]: expected [x, y], got the "
                "string \"4,0\""},
        BadPlan{"CoordinateTooFar",
                collection(polygonFeature("[[[0, 0], [4e7, 0], [4, 4], [0, 0]]]")),
                "plan.geojson: features[0].geometry.coordinates[0][1][0]: 40000000.0 is beyond the "
                "largest "
                "coordinate, 1000000.0"},
        BadPlan{
            "CoordinateNotANumber",
            collection(polygonFeature("[[[0, 0], [4, null], [4, 4], [0, 0]]]")),
            "plan.geojson: features[0].geometry.coordinates[0][1][1]: expected a number, got null"},
        BadPlan{"NegativePopulation", collection(polygonFeature(kSquare, R"({"population": -1})")),
                "plan.geojson: features[0].properties.population: -1 is not a count of persons "
                "from 0 to "
                "2147483647"},
        BadPlan{"HugePopulation",
                collection(polygonFeature(kSquare, R"({"population": 2147483648})")),
                "plan.geojson: features[0].properties.population: 2147483648 is not a count of "
                "persons from 0 to "
                "2147483647"},
        BadPlan{"FractionalPopulation",
                collection(polygonFeature(kSquare, R"({"population": 2.5})")),
                "plan.geojson: features[0].properties.population: expected an integer, got 2.5"},
        BadPlan{"NameNotText", collection(polygonFeature(kSquare, R"({"name": 3})")),
                "plan.geojson: features[0].properties.name: expected a string, got 3"},
        BadPlan{
            "PointFeature",
            collection(
                R"({"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [1, 1]}})"),
            "plan.geojson: features[0].geometry.type: expected \"Polygon\", \"MultiPolygon\" or a "
            "door's "
            "\"LineString\", got the string \"Point\""},
        BadPlan{
            "LineWithoutDoor",
            collection(
                R"({"type": "Feature", "properties": {}, "geometry": {"type": "LineString", "coordinates": [[1, 1], [2, 2]]}})"),
            "plan.geojson: features[0]: a LineString feature must be a door (property \"door\": "
            "true)"},
        BadPlan{"DoorAsPolygon", collection(polygonFeature(kSquare, R"({"door": true})")),
                "plan.geojson: features[0].properties: a door must be a LineString, not a Polygon"},
        BadPlan{"FeatureWithoutGeometry", collection(R"({"type": "Feature", "properties": {}})"),
                "plan.geojson: features[0]: missing key \"geometry\""},
        BadPlan{
            "EmptyMultiPolygon",
            collection(
                R"({"type": "Feature", "properties": {}, "geometry": {"type": "MultiPolygon", "coordinates": []}})"),
            "plan.geojson: features[0].geometry.coordinates: a MultiPolygon needs at least one "
            "polygon"}),
    itinerix::test::CaseName());

// The text is one byte over the limit and all spaces, which would be a syntax error if it were
// parsed. Getting the size message instead proves the order of the two checks.
TEST(FloorPlanReaderTest, RefusesATextAboveTheSizeLimitBeforeParsing) {
  const std::string text(kMaxFloorPlanBytes + 1, ' ');
  EXPECT_THROW(
      {
        try {
          parseFloorPlanText(text, "big.geojson");
        } catch (const FloorPlanError& e) {
          EXPECT_EQ(std::string(e.what()), "big.geojson: larger than 64 MiB");
          // Thrown again so that EXPECT_THROW still sees the exception after its message has been
          // compared.
          throw;
        }
      },
      FloorPlanError);
}

TEST(FloorPlanReaderTest, MissingFileNamesTheCause) {
  try {
    loadFloorPlan("/nonexistent/plan.geojson");
    FAIL() << "no error";
  } catch (const FloorPlanError& e) {
    EXPECT_EQ(std::string(e.what()),
              "/nonexistent/plan.geojson: cannot open: No such file or directory");
  }
}

}  // namespace
}  // namespace itinerix
