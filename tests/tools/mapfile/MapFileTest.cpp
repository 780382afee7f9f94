/*
 * Checks the map file reader and writer, both on text in memory and on files. Tables of broken and
 * oversized texts go through errorOf, which turns a refusal into its message for an exact
 * comparison. Good maps are checked member by member or by a round trip, where expectSameMap
 * compares coordinates by their bits through bitsOf. The tests on files put them in GoogleTest's
 * temporary directory, and TempFile deletes them when the test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "MapFile.h"
#include "MapGenerator.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

// Comparing bits tells -0.0 from 0.0, which == takes as equal, and lets a NaN match an identical
// NaN, which == never does. The copy through memcpy is the well-defined way to read a double's
// bits.
std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Returns the parser's message, or "(accepted)" when the text parses. A text wrongly accepted
// therefore shows up as an ordinary mismatch with the expected message. Only MapFileError is
// caught; another exception would fail the test by escaping from it.
std::string errorOf(const std::string& text) {
  try {
    parseMapText(text, "bad.json");
  } catch (const MapFileError& e) {
    return e.what();
  }
  return "(accepted)";
}

// One refused text with its complete message. Plain pointers are enough because the texts are
// string literals, those made by the macros below included.
struct BrokenCase {
  const char* name;
  const char* text;
  const char* message;
};

class BrokenMapTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMapTest, GivesOneMessageWithPlaceAndProblem) {
  EXPECT_EQ(errorOf(GetParam().text), GetParam().message);
}

// Puts the area under test behind a valid one, so that messages must say areas[1]; a reader that
// always named the first area would be found out. The argument must be a string literal, since the
// pieces are joined at compile time.
#define AREA_WITH(member) \
  "{\"areas\": [{\"id\": 1, \"population\": 0, \"vertexes\": [], \"links\": []}, {" member "}]}"
// A complete area followed by one more member, so the added key is the only thing wrong with it.
// The value is a string literal too, holding JSON text.
#define GOOD_AREA_BUT(key, value) \
  "\"id\": 4, \"population\": 0, \"vertexes\": [], \"links\": [], \"" key "\": " value

// Columns count from 1: TruncatedFile has 20 characters, so its end is met at column 21, and in
// BadLiteral reading stops at the "o" of "nope", column 22, where "null" would need a "u".
// Integers must be written as integers, so 3.0 is refused although it is whole, and the range
// cases lie one step outside 32 bits, such as 2147483648 and -2147483649. Special coordinates are
// matched by exact spelling: "NaN" is refused where "nan" is accepted.
INSTANTIATE_TEST_SUITE_P(
    , BrokenMapTest,
    ::testing::Values(
        // Syntax: line and column of the character at which reading stopped.
        BrokenCase{
            "EmptyFile", "",
            "bad.json:1:1: syntax error: unexpected end of input; expected '[', '{', or a literal"},
        BrokenCase{"TrailingComma", "{\"areas\": [\n  {},\n]}",
                   "bad.json:3:1: syntax error: unexpected ']'; expected '[', '{', or a literal"},
        BrokenCase{"UnquotedKey", "{\n  areas: []\n}",
                   "bad.json:2:3: syntax error: invalid literal; expected string literal"},
        BrokenCase{"TruncatedFile", "{\"areas\": [{\"id\": 1,",
                   "bad.json:1:21: syntax error: unexpected end of input; expected string literal"},
        BrokenCase{"NumberBeyondDouble", "{\"areas\": [], \"tm\": 1e400}",
                   "bad.json:1:25: number overflow parsing '1e400'"},
        // Shape of the document.
        BrokenCase{"TopLevelArray", "[]",
                   "bad.json: top level: expected an object, got an empty array"},
        BrokenCase{"MissingAreas", "{}", "bad.json: top level: missing key \"areas\""},
        BrokenCase{"UnknownTopLevelKey", "{\"areas\": [], \"version\": 2}",
                   "bad.json: top level: unknown key \"version\""},
        BrokenCase{"DuplicateTopLevelKey", "{\"areas\": [], \"areas\": []}",
                   "bad.json: top level: duplicate key \"areas\""},
        BrokenCase{"AreasNotAnArray", "{\"areas\": {}}",
                   "bad.json: areas: expected an array, got an object"},
        BrokenCase{
            "AreaNotAnObject",
            "{\"areas\": [{\"id\": 1, \"population\": 0, \"vertexes\": [], \"links\": []}, 7]}",
            "bad.json: areas[1]: expected an object, got 7"},
        BrokenCase{"MisspelledVertexes",
                   AREA_WITH("\"id\": 4, \"population\": 0, \"vertices\": [], \"links\": []"),
                   "bad.json: areas[1]: unknown key \"vertices\""},
        BrokenCase{"MissingPopulation", AREA_WITH("\"id\": 4, \"vertexes\": [], \"links\": []"),
                   "bad.json: areas[1]: missing key \"population\""},
        BrokenCase{"MissingLinks", AREA_WITH("\"id\": 4, \"population\": 0, \"vertexes\": []"),
                   "bad.json: areas[1]: missing key \"links\""},
        BrokenCase{
            "DuplicateAreaKey",
            AREA_WITH("\"id\": 4, \"id\": 5, \"population\": 0, \"vertexes\": [], \"links\": []"),
            "bad.json: areas[1]: duplicate key \"id\""},
        BrokenCase{"DuplicateKeyDeepInside",
                   AREA_WITH("\"id\": 4, \"population\": 0, \"vertexes\": [], \"links\": [{\"id\": "
                             "1, \"p1\": [0, 0], "
                             "\"p1\": [1, 1], \"p2\": [0, 1]}]"),
                   "bad.json: areas[1].links[0]: duplicate key \"p1\""},
        BrokenCase{"TmMissingNsec", "{\"areas\": [], \"tm\": {\"sec\": 1}}",
                   "bad.json: tm: missing key \"nsec\""},
        // Integers: exactly representable in the wire type.
        BrokenCase{"FractionalId",
                   AREA_WITH("\"id\": 1.5, \"population\": 0, \"vertexes\": [], \"links\": []"),
                   "bad.json: areas[1].id: expected an integer, got 1.5"},
        BrokenCase{"IdWrittenAsReal",
                   AREA_WITH("\"id\": 3.0, \"population\": 0, \"vertexes\": [], \"links\": []"),
                   "bad.json: areas[1].id: expected an integer, got 3.0"},
        BrokenCase{"IdAsString",
                   AREA_WITH("\"id\": \"4\", \"population\": 0, \"vertexes\": [], \"links\": []"),
                   "bad.json: areas[1].id: expected an integer, got the string \"4\""},
        BrokenCase{
            "IdAboveLong",
            AREA_WITH("\"id\": 2147483648, \"population\": 0, \"vertexes\": [], \"links\": []"),
            "bad.json: areas[1].id: 2147483648 does not fit a 32-bit long"},
        BrokenCase{
            "PopulationBelowLong",
            AREA_WITH("\"id\": 4, \"population\": -2147483649, \"vertexes\": [], \"links\": []"),
            "bad.json: areas[1].population: -2147483649 does not fit a 32-bit long"},
        BrokenCase{
            "HugeUnsignedLinkId",
            AREA_WITH("\"id\": 4, \"population\": 0, \"vertexes\": [], \"links\": [{\"id\": "
                      "18446744073709551615, "
                      "\"p1\": [0, 0], \"p2\": [0, 1]}]"),
            "bad.json: areas[1].links[0].id: 18446744073709551615 does not fit a 32-bit long"},
        BrokenCase{"NegativeSeconds", "{\"areas\": [], \"tm\": {\"sec\": -1, \"nsec\": 0}}",
                   "bad.json: tm.sec: -1 does not fit a 32-bit unsigned long"},
        // Points.
        BrokenCase{
            "VertexWithThreeNumbers",
            AREA_WITH(
                "\"id\": 4, \"population\": 0, \"vertexes\": [[0, 0], [1, 0, 0]], \"links\": []"),
            "bad.json: areas[1].vertexes[1]: expected [x, y], got an array of 3 elements"},
        BrokenCase{"VertexAsObject",
                   AREA_WITH("\"id\": 4, \"population\": 0, \"vertexes\": [{\"x\": 0, \"y\": 0}], "
                             "\"links\": []"),
                   "bad.json: areas[1].vertexes[0]: expected [x, y], got an object"},
        BrokenCase{
            "CoordinateNull",
            AREA_WITH("\"id\": 4, \"population\": 0, \"vertexes\": [[0, null]], \"links\": []"),
            "bad.json: areas[1].vertexes[0][1]: expected a number or one of \"nan\", \"inf\", "
            "\"-inf\", got null"},
        BrokenCase{
            "CoordinateWord",
            AREA_WITH("\"id\": 4, \"population\": 0, \"vertexes\": [[\"NaN\", 0]], \"links\": []"),
            "bad.json: areas[1].vertexes[0][0]: expected a number or one of \"nan\", \"inf\", "
            "\"-inf\", got the "
            "string \"NaN\""},
        BrokenCase{"BorderEndAsString",
                   AREA_WITH("\"id\": 4, \"population\": 0, \"vertexes\": [], \"links\": [{\"id\": "
                             "1, \"p1\": [0, 0], "
                             "\"p2\": \"1,1\"}]"),
                   "bad.json: areas[1].links[0].p2: expected [x, y], got the string \"1,1\""},
        BrokenCase{"LinkWithOldMemberName",
                   AREA_WITH("\"id\": 4, \"population\": 0, \"vertexes\": [], \"links\": [{\"id\": "
                             "1, \"boder\": {}}]"),
                   "bad.json: areas[1].links[0]: unknown key \"boder\""},
        BrokenCase{"UnknownKeyAfterGoodOnes", AREA_WITH(GOOD_AREA_BUT("extra", "true")),
                   "bad.json: areas[1]: unknown key \"extra\""},
        BrokenCase{"LinksNotAnArray",
                   AREA_WITH("\"id\": 4, \"population\": 0, \"vertexes\": [], \"links\": null"),
                   "bad.json: areas[1].links: expected an array, got null"},
        BrokenCase{"BadLiteral", "{\"areas\": [], \"tm\": nope}",
                   "bad.json:1:22: syntax error: invalid literal"}),
    itinerix::test::CaseName());

// Uses the ends of the integer ranges and coordinates that are easily lost in reading. It also
// fixes what the reader leaves alone: a negative population, two links with the same id and an
// area without vertexes are all accepted as written. NaN and the infinities are given as strings
// because JSON has no number for them.
TEST(MapFileTest, ReadsEveryMemberExactlyAsWritten) {
  const ZUV::TimedAreaInfo map = parseMapText(
      "{\"tm\": {\"sec\": 4294967295, \"nsec\": 7}, \"areas\": [\n"
      " {\"id\": -2147483648, \"population\": 2147483647, \"vertexes\": [[0.1, -0.0], [3, 1e-320], "
      "[\"nan\", \"-inf\"]],\n"
      "  \"links\": [{\"id\": 9, \"p1\": [1, 2], \"p2\": [\"inf\", 6]}, {\"id\": 9, \"p1\": [0, "
      "0], \"p2\": [0, 0]}]},\n"
      " {\"id\": 5, \"population\": -3, \"vertexes\": [], \"links\": []}]}",
      "good.json");
  EXPECT_EQ(map.tm.sec, 4294967295u);
  EXPECT_EQ(map.tm.nsec, 7u);
  // The lengths are asserted before the elements are read, because indexing past the end of a
  // sequence is not allowed.
  ASSERT_EQ(map.data.length(), 2u);
  const ZUV::AreaInfo& a = map.data[0];
  EXPECT_EQ(a.id, -2147483648LL);
  EXPECT_EQ(a.population, 2147483647);
  ASSERT_EQ(a.vertexes.length(), 3u);
  EXPECT_EQ(a.vertexes[0].x, 0.1);
  // With == this would pass for +0.0 as well; only the bits show that the sign was kept.
  EXPECT_EQ(bitsOf(a.vertexes[0].y), bitsOf(-0.0));
  EXPECT_EQ(a.vertexes[1].x, 3.0);
  // This value is below the smallest normal double, about 2.2e-308, and would read as 0 if such
  // small numbers were flushed.
  EXPECT_EQ(a.vertexes[1].y, 1e-320);
  // A NaN is unequal to everything, itself included, so EXPECT_EQ cannot be used.
  EXPECT_TRUE(std::isnan(a.vertexes[2].x));
  EXPECT_EQ(a.vertexes[2].y, -INFINITY);
  ASSERT_EQ(a.links.length(), 2u);
  EXPECT_EQ(a.links[0].id, 9);
  EXPECT_EQ(a.links[0].boder.p1.x, 1.0);
  EXPECT_EQ(a.links[0].boder.p1.y, 2.0);
  EXPECT_EQ(a.links[0].boder.p2.x, INFINITY);
  EXPECT_EQ(a.links[0].boder.p2.y, 6.0);
  EXPECT_EQ(a.links[1].id, 9);
  EXPECT_EQ(map.data[1].id, 5);
  EXPECT_EQ(map.data[1].population, -3);
  EXPECT_EQ(map.data[1].vertexes.length(), 0u);
}

// Leaving out "tm" altogether is allowed and means zero, whereas a "tm" with just one of its two
// members is refused in the table above.
TEST(MapFileTest, MissingTimeStampIsZeroAndAnEmptyMapIsValid) {
  const ZUV::TimedAreaInfo map = parseMapText("{\"areas\": []}", "empty.json");
  EXPECT_EQ(map.tm.sec, 0u);
  EXPECT_EQ(map.tm.nsec, 0u);
  EXPECT_EQ(map.data.length(), 0u);
}

// Compares two maps member by member. Each length is asserted before the loop that depends on it,
// so the second map is not indexed past its end. An ASSERT that fails returns from this helper
// alone, and the calling test goes on.
void expectSameMap(const ZUV::TimedAreaInfo& a, const ZUV::TimedAreaInfo& b) {
  auto samePoint = [](const RTC::Point2D& p, const RTC::Point2D& q) {
    return bitsOf(p.x) == bitsOf(q.x) && bitsOf(p.y) == bitsOf(q.y);
  };
  EXPECT_EQ(a.tm.sec, b.tm.sec);
  EXPECT_EQ(a.tm.nsec, b.tm.nsec);
  ASSERT_EQ(a.data.length(), b.data.length());
  for (CORBA::ULong i = 0; i < a.data.length(); ++i) {
    EXPECT_EQ(a.data[i].id, b.data[i].id);
    EXPECT_EQ(a.data[i].population, b.data[i].population);
    ASSERT_EQ(a.data[i].vertexes.length(), b.data[i].vertexes.length());
    for (CORBA::ULong j = 0; j < a.data[i].vertexes.length(); ++j) {
      EXPECT_TRUE(samePoint(a.data[i].vertexes[j], b.data[i].vertexes[j]))
          << "area " << i << " vertex " << j;
    }
    ASSERT_EQ(a.data[i].links.length(), b.data[i].links.length());
    for (CORBA::ULong k = 0; k < a.data[i].links.length(); ++k) {
      EXPECT_EQ(a.data[i].links[k].id, b.data[i].links[k].id);
      EXPECT_TRUE(samePoint(a.data[i].links[k].boder.p1, b.data[i].links[k].boder.p1));
      EXPECT_TRUE(samePoint(a.data[i].links[k].boder.p2, b.data[i].links[k].boder.p2));
    }
  }
}

// Text of n comma-separated copies of item.
std::string repeated(const std::string& item, std::size_t n) {
  std::string text;
  // One byte more per item leaves room for the commas, so a text of a million items grows without
  // being reallocated.
  text.reserve(n * (item.size() + 1));
  for (std::size_t i = 0; i < n; ++i) text += (i == 0 ? "" : ",") + item;
  return text;
}

// Holds functions instead of strings, so the texts, up to megabytes long, are built when their
// test runs and not while the cases are being listed. Lambdas that capture nothing convert to
// these pointers.
struct OversizedCase {
  const char* name;
  std::string (*text)();
  std::string (*message)();
};

// The elements are plain zeros, which are not valid areas. The expected message is about their
// number, so the count has to be checked before the first element is looked at. The same holds for
// the vertexes and links below.
std::string millionAndOneAreas() { return "{\"areas\": [" + repeated("0", 1000001) + "]}"; }
std::string millionAndOneVertexes() {
  return "{\"areas\": [{\"id\": 1, \"population\": 0, \"links\": [], \"vertexes\": [" +
         repeated("0", 1000001) + "]}]}";
}
std::string millionAndOneLinks() {
  return "{\"areas\": [{\"id\": 1, \"population\": 0, \"vertexes\": [], \"links\": [" +
         repeated("0", 1000001) + "]}]}";
}
// The brackets balance, so the text is well-formed JSON and the nesting limit, not a syntax error,
// has to stop it.
std::string nestedHundredThousandDeep() {
  return "{\"areas\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
}
// One object of 80,000 keys whose last repeats the first: each key is
// checked in constant time, so finding it is linear in the text.
std::string eightyThousandKeysLastRepeated() {
  std::string text = "{\"areas\": []";
  // None of the keys k0 to k79999 is known at the top level, yet the expected message names the
  // duplicate, so the check for duplicates has to come before the one for unknown keys.
  for (int i = 0; i < 80000; ++i) text += ", \"k" + std::to_string(i) + "\": 0";
  return text + ", \"k0\": 1}";
}

class OversizedMapTest : public ::testing::TestWithParam<OversizedCase> {};

TEST_P(OversizedMapTest, IsRefusedWithTheBoundBroken) {
  EXPECT_EQ(errorOf(GetParam().text()), GetParam().message());
}

// The three counts are one above the limit of 1000000, the smallest number that must be refused.
INSTANTIATE_TEST_SUITE_P(
    Bounds, OversizedMapTest,
    ::testing::Values(
        OversizedCase{
            "MillionAndOneAreas", millionAndOneAreas,
            [] { return std::string("bad.json: areas: 1000001 areas (at most 1000000)"); }},
        OversizedCase{"MillionAndOneVertexes", millionAndOneVertexes,
                      [] {
                        return std::string(
                            "bad.json: areas[0].vertexes: 1000001 vertexes (at most 1000000)");
                      }},
        OversizedCase{"MillionAndOneLinks", millionAndOneLinks,
                      [] {
                        return std::string(
                            "bad.json: areas[0].links: 1000001 links (at most 1000000)");
                      }},
        // Reading stops when the 65th container opens: the path names the 64th.
        OversizedCase{"NestedHundredThousandDeep", nestedHundredThousandDeep,
                      [] {
                        // The top object is the first container and the "areas" array the second.
                        // Each "[0]" goes one level deeper, so 62 of them lead to the 64th, the
                        // last one allowed.
                        std::string path = "areas";
                        for (int i = 0; i < 62; ++i) path += "[0]";
                        return "bad.json: " + path + ": nested deeper than 64 levels";
                      }},
        OversizedCase{"EightyThousandKeysLastRepeated", eightyThousandKeysLastRepeated,
                      [] { return std::string("bad.json: top level: duplicate key \"k0\""); }}),
    itinerix::test::CaseName());

// Owns a path in the temporary directory and removes the file there when it goes out of scope,
// also when a failed ASSERT or FAIL leaves the test early. It does not create the file; the test
// does that.
class TempFile {
 public:
  // The directory from GoogleTest already ends in a separator, so the name is simply appended.
  explicit TempFile(const std::string& name) : path_(::testing::TempDir() + name) {}
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Writes a generated map to a file, loads it and expects the same bits in every coordinate. Some
// members are first overwritten with values that text formats tend to lose: NaN, negative zero,
// both infinities and a tiny number. The time stamp is set to nonzero values so that a lost one
// would be noticed.
TEST(MapFileTest, WrittenFileReadsBackBitForBit) {
  GridMapOptions options;
  options.areaCount = 40;
  options.seed = 21;
  options.jitter = 0.2;
  ZUV::TimedAreaInfo map = generateGridMap(options);
  map.tm.sec = 12;
  map.tm.nsec = 34;
  map.data[0].vertexes[0].x = std::nan("");
  map.data[0].vertexes[0].y = -0.0;
  map.data[1].vertexes[1].x = INFINITY;
  map.data[1].vertexes[1].y = -INFINITY;
  // The smallest positive double; it survives only if both the writer and the reader handle
  // subnormal numbers exactly.
  map.data[2].vertexes[2].x = 4.9406564584124654e-324;
  // An area with no links, so that the empty list is also written and read back.
  map.data[3].links.length(0);
  const TempFile file("roundtrip.json");
  writeMapFile(file.path(), map);
  const ZUV::TimedAreaInfo back = loadMapFile(file.path());
  // Checked before the next line copies the value over, since that copy would hide a NaN that had
  // been lost.
  EXPECT_TRUE(std::isnan(back.data[0].vertexes[0].x));
  map.data[0].vertexes[0].x = back.data[0].vertexes[0].x;  // NaN payloads are not kept
  expectSameMap(map, back);
}

// The exact text is compared first, including the empty array on one line, and then parsed again
// to show that the reader accepts it.
TEST(MapFileTest, EmptyMapIsWrittenAsValidText) {
  ZUV::TimedAreaInfo map;
  map.tm.sec = 0;
  map.tm.nsec = 0;
  EXPECT_EQ(formatMapText(map), "{\n  \"tm\": {\"sec\": 0, \"nsec\": 0},\n  \"areas\": []\n}\n");
  expectSameMap(map, parseMapText(formatMapText(map), "empty.json"));
}

// Each of the three failures must name the path and give its own reason: a missing file, a
// directory in place of a file, and a file to be written in a directory that does not exist.
TEST(MapFileTest, UnreadablePathsNameTheFileAndTheReason) {
  const std::string missing = ::testing::TempDir() + "no-such-map.json";
  try {
    loadMapFile(missing);
    FAIL();
  } catch (const MapFileError& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": cannot open: No such file or directory");
  }
  const std::string directory = ::testing::TempDir();
  try {
    // A directory does exist, so the complaint is expected to be about reading it and not about
    // opening it.
    loadMapFile(directory);
    FAIL();
  } catch (const MapFileError& e) {
    EXPECT_EQ(std::string(e.what()), directory + ": cannot read: is a directory");
  }
  ZUV::TimedAreaInfo map;
  try {
    // The missing file's name is used as a parent directory here, so the output file cannot be
    // created.
    writeMapFile(missing + "/inside.json", map);
    FAIL();
  } catch (const MapFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              missing + "/inside.json: cannot open for writing: No such file or directory");
  }
}

TEST(MapFileTest, SyntaxErrorInAFileNamesThePath) {
  const TempFile file("broken.json");
  // The stray comma is the fourth character of the third line, hence 3:4 in the message; the empty
  // second line counts too.
  std::ofstream(file.path()) << "{\"areas\": [\n\n   ,]}";
  try {
    loadMapFile(file.path());
    FAIL();
  } catch (const MapFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              file.path() + ":3:4: syntax error: unexpected ','; expected '[', '{', or a literal");
  }
}

// The file starts with a valid map, and growing it fills the rest with zero bytes, which JSON does
// not allow. A reader that parsed first would report a syntax error, so the size message shows
// that the limit is checked before.
TEST(MapFileTest, FileAboveTheSizeLimitIsRefusedBeforeReading) {
  const TempFile file("huge.json");
  std::ofstream(file.path()) << "{\"areas\": []}";
  // Sparse: the size is all that is checked.
  std::filesystem::resize_file(file.path(), (std::uintmax_t{512} << 20) + 1);
  try {
    loadMapFile(file.path());
    FAIL();
  } catch (const MapFileError& e) {
    EXPECT_EQ(std::string(e.what()), file.path() + ": larger than 512 MiB");
  }
}

}  // namespace
}  // namespace itinerix
