/*
 * Runs small map texts through parseMapText and mapWarnings and compares the returned messages,
 * word for word and in order, with those expected. The parameterized suite assembles its maps from
 * string macros, so a case holds just the members of the areas array and the warnings they must
 * cause. Two further tests feed in grids from generateGridMap instead: one expects silence for
 * jittered maps of ordinary density, the other a density warning for each crowded cell. Messages
 * name an area by its index first and its id second, because ids may repeat.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapFile.h"
#include "MapGenerator.h"
#include "MapWarnings.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

// An empty warnings list means that the map must produce no finding. The vectors are compared
// whole, so a missing, additional or reordered message fails the case.
struct WarningCase {
  const char* name;
  const char* areas;  // the members of "areas"
  std::vector<std::string> warnings;
};

class MapWarningsTest : public ::testing::TestWithParam<WarningCase> {};

TEST_P(MapWarningsTest, NamesEachFindingWithItsArea) {
  // The text has no member besides areas, so the cases also depend on the parser accepting a map
  // without a time stamp. An empty string from the case gives {"areas": []}, a valid map without
  // areas.
  const ZUV::TimedAreaInfo map = parseMapText(std::string("{\"areas\": [") + GetParam().areas + "]}", "case.json");
  EXPECT_EQ(mapWarnings(map), GetParam().warnings);
}

// Two unit squares side by side sharing x = 1, linked both ways.
#define LEFT_SQUARE(pop) \
  "{\"id\": 1, \"population\": " #pop ", \"vertexes\": [[0, 0], [1, 0], [1, 1], [0, 1]], \"links\": [{\"id\": 2, \"p1\": [1, 0], \"p2\": [1, 1]}]}"
// The link gives the shared border as (1, 1) to (1, 0), the reverse of LEFT_SQUARE's (1, 0) to (1,
// 1). Both outlines run counterclockwise and so pass along the border in opposite directions; the
// clean case shows that swapped end points still count as mirrored.
#define RIGHT_SQUARE \
  "{\"id\": 2, \"population\": 0, \"vertexes\": [[1, 0], [2, 0], [2, 1], [1, 1]], \"links\": [{\"id\": 1, \"p1\": [1, 1], \"p2\": [1, 0]}]}"
// The id is stringized and must be a bare number, while vertexes is already a string literal and
// is joined by literal concatenation. No links and a population of 0 keep link and speed findings
// of its own out of a case.
#define LONE(id, vertexes) "{\"id\": " #id ", \"population\": 0, \"vertexes\": " vertexes ", \"links\": []}"

INSTANTIATE_TEST_SUITE_P(
    , MapWarningsTest,
    ::testing::Values(
        WarningCase{"CleanPairOfSquares", LEFT_SQUARE(1) ", " RIGHT_SQUARE, {}},
        WarningCase{"EmptyMap", "", {}},
        WarningCase{"DuplicateIds",
                    LONE(7, "[[0, 0], [1, 0], [1, 1]]") ", " LONE(
                        8, "[[5, 0], [6, 0], [6, 1]]") ", " LONE(7, "[[9, 0], [10, 0], [10, 1]]"),
                    {"area 2 (id 7): duplicate id, also carried by area 0"}},
        WarningCase{"LShapeIsNotConvex",
                    LONE(3, "[[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]"),
                    {"area 0 (id 3): outline of 6 vertexes fails the convexity test; no point is "
                     "ever located in it"}},
        WarningCase{"RepeatedCornerIsNotConvex",
                    LONE(3, "[[0, 0], [1, 0], [1, 0], [1, 1], [0, 1]]"),
                    {"area 0 (id 3): outline of 5 vertexes fails the convexity test; no point is "
                     "ever located in it"}},
        WarningCase{"TwoVertexes",
                    LONE(3, "[[0, 0], [1, 0]]"),
                    {"area 0 (id 3): outline of 2 vertexes fails the convexity test; no point is "
                     "ever located in it"}},
        // Collinear corners pass the angle-sum test but enclose nothing.
        WarningCase{"FlatTriangle",
                    LONE(3, "[[0, 0], [1, 0], [2, 0]]"),
                    {"area 0 (id 3): outline encloses no surface; it contains no point, and its "
                     "crowd density is infinite or NaN"}},
        WarningCase{"NaNCorner",
                    LONE(3, "[[0, 0], [1, 0], [\"nan\", 1]]"),
                    {"area 0 (id 3): vertexes[2] is not finite",
                     "area 0 (id 3): outline's surface is NaN; its crowd density is NaN"}},
        // 0.5 - 2 * 0.341 < 0; at population 1 the unit square is fine.
        WarningCase{"CrowdedSquare",
                    LEFT_SQUARE(2) ", " RIGHT_SQUARE,
                    {"area 0 (id 1): density 2 (population 2 on 1) leaves the speed -0.182 under "
                     "the default "
                     "parameters; no neighbour is entered from it"}},
        WarningCase{"LinkToUnknownId",
                    "{\"id\": 1, \"population\": 0, \"vertexes\": [[0, 0], [1, 0], [1, 1]], "
                    "\"links\": [{\"id\": 99, "
                    "\"p1\": [0, 0], \"p2\": [1, 0]}]}",
                    {"area 0 (id 1): links[0] names id 99, which no area carries"}},
        WarningCase{
            "LinkNotMirrored",
            LEFT_SQUARE(0) ", " LONE(2, "[[1, 0], [2, 0], [2, 1], [1, 1]]"),
            {"area 0 (id 1): links[0] to area 1 (id 2) is not mirrored: it has no link back"}},
        WarningCase{
            "MirroredThroughAnotherBorder",
            LEFT_SQUARE(0) ", {\"id\": 2, \"population\": 0, \"vertexes\": [[1, 0], [2, 0], [2, "
                           "1], [1, 1]], "
                           "\"links\": [{\"id\": 1, \"p1\": [1, 0.25], \"p2\": [1, 0.75]}]}",
            {"area 0 (id 1): links[0] to area 1 (id 2) is not mirrored: its link back runs along a "
             "different border",
             "area 1 (id 2): links[0] to area 0 (id 1) is not mirrored: its link back runs along a "
             "different border"}},
        WarningCase{
            "OverlappingSquares",
            LONE(1, "[[0, 0], [2, 0], [2, 2], [0, 2]]") ", " LONE(
                2,
                "[[5, 5], [6, 5], [6, 6], [5, 6]]") ", " LONE(3,
                                                              "[[1, 1], [3, 1], [3, 3], [1, 3]]"),
            {"area 0 (id 1): overlaps area 2 (id 3)"}},
        WarningCase{"SquareInsideAnother",
                    LONE(1, "[[0, 0], [4, 0], [4, 4], [0, 4]]") ", " LONE(
                        2, "[[1, 1], [2, 1], [2, 2], [1, 2]]"),
                    {"area 0 (id 1): overlaps area 1 (id 2)"}},
        WarningCase{"SquaresTouchingAtACorner",
                    LONE(1, "[[0, 0], [1, 0], [1, 1], [0, 1]]") ", " LONE(
                        2, "[[1, 1], [2, 1], [2, 2], [1, 2]]"),
                    {}},
        // The boxes overlap, the diamond stays clear of the square's corner.
        WarningCase{"DiamondNearACorner",
                    LONE(1, "[[0, 0], [2, 0], [2, 2], [0, 2]]") ", " LONE(
                        2, "[[3, 1.5], [4, 2.5], [3, 3.5], [2, 2.5]]"),
                    {}},
        WarningCase{"DiamondOverACorner",
                    LONE(1, "[[0, 0], [2, 0], [2, 2], [0, 2]]") ", " LONE(
                        2, "[[2.5, 1], [3.5, 2], [2.5, 3], [1.5, 2]]"),
                    {"area 0 (id 1): overlaps area 1 (id 2)"}},
        // Findings of one area come together, in a fixed order; overlaps come last.
        WarningCase{"SeveralFindings",
                    "{\"id\": 4, \"population\": 0, \"vertexes\": [[0, 0], [2, 0], [2, 2], [0, "
                    "2]], \"links\": [{\"id\": 5, "
                    "\"p1\": [0, 0], \"p2\": [0, 2]}]}, "
                    "{\"id\": 4, \"population\": 9, \"vertexes\": [[1, 1], [3, 1], [3, 3], [1, "
                    "3]], \"links\": []}",
                    {"area 0 (id 4): links[0] names id 5, which no area carries",
                     "area 1 (id 4): duplicate id, also carried by area 0",
                     "area 1 (id 4): density 2.25 (population 9 on 4) leaves the speed -0.26725 "
                     "under the default "
                     "parameters; no neighbour is entered from it",
                     "area 0 (id 4): overlaps area 1 (id 4)"}}),
    itinerix::test::CaseName());

// Jittered cells share their corners bit for bit; rounding along the shared
// borders must not read as overlap.
TEST(MapWarningsGridTest, GeneratedGridsAreClean) {
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    GridMapOptions options;
    options.areaCount = 2000;
    options.seed = seed;
    options.jitter = 0.2;
    // Densities may go up to this cap and must still cause no speed warning, so a stricter limit
    // in mapWarnings would show up here.
    options.maxDensity = kMaxOrdinaryDensity;
    // Comparing with an empty vector, rather than asking empty(), makes a failure print the
    // unexpected messages.
    EXPECT_EQ(mapWarnings(generateGridMap(options)), std::vector<std::string>()) << "seed " << seed;
  }
}

TEST(MapWarningsGridTest, CrowdedCellsOfAGridAreNamed) {
  GridMapOptions options;
  options.areaCount = 3;
  // A share of 1.0 makes each of the three cells crowded, and the test expects one warning for
  // each and no other finding.
  options.crowdedShare = 1.0;
  const std::vector<std::string> warnings = mapWarnings(generateGridMap(options));
  ASSERT_EQ(warnings.size(), 3u);
  // A backward search from position 0 can match only at the start, so this is a prefix test. The
  // density figure is left open because the generator picks it. Index 2 goes with id 3: the grid's
  // ids start at 1.
  EXPECT_EQ(warnings[2].rfind("area 2 (id 3): density ", 0), 0u) << warnings[2];
}

}  // namespace
}  // namespace itinerix
