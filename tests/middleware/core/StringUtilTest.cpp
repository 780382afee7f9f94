/*
 * Pins down the text helpers of coil: conversion from text, splitting and joining, escaping,
 * trimming, replacing and formatting. The double and bool conversions run as parameterized suites
 * whose rows give an input, the expected return value and the expected variable; the other helpers
 * are checked with literals in plain tests. No state is shared between the tests, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "coil/stringutil.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

struct DoubleCase {
  const char* name;
  const char* text;  // null for an absent text
  bool converts;
  double expected;  // the variable afterwards; it starts at -7
};

class StringToDoubleTest : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(StringToDoubleTest, ExtractsOneValue) {
  // No row parses to -7, so a variable left alone can be told from one set to 0.
  double value = -7.0;
  EXPECT_EQ(coil::stringTo(value, GetParam().text), GetParam().converts);
  // Compared after a failure too, because failures differ: "abc" must leave 0, while "" must leave
  // -7.
  EXPECT_EQ(value, GetParam().expected);
}

// Text after the number is ignored and is no failure: "0x10" succeeds with 0, since only the
// leading 0 is taken.
INSTANTIATE_TEST_SUITE_P(Texts, StringToDoubleTest,
                         ::testing::Values(DoubleCase{"Plain", "0.341", true, 0.341},
                                           DoubleCase{"TrailingUnit", "1.5m", true, 1.5},
                                           DoubleCase{"LeadingBlankAndUnit", " 0.8 m", true, 0.8},
                                           DoubleCase{"HexPrefixStopsAtX", "0x10", true, 0.0},
                                           DoubleCase{"Exponent", "2e3", true, 2000.0},
                                           DoubleCase{"Negative", "-0.25", true, -0.25},
                                           // Failed extraction stores 0 under C++11 stream rules.
                                           DoubleCase{"Letters", "abc", false, 0.0},
                                           // Nothing to extract: the variable keeps its value.
                                           DoubleCase{"Empty", "", false, -7.0},
                                           DoubleCase{"BlanksOnly", "   ", false, -7.0},
                                           DoubleCase{"Null", nullptr, false, -7.0}),
                         itinerix::test::CaseName());

// The string form keeps the outer blanks and does not stop at the inner one, as stream extraction
// would. An empty text succeeds here, unlike for double; only the null pointer is refused.
TEST(StringToTest, StringTakesTheWholeText) {
  std::string value = "old";
  EXPECT_TRUE(coil::stringTo(value, " two words "));
  EXPECT_EQ(value, " two words ");
  EXPECT_TRUE(coil::stringTo(value, ""));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(coil::stringTo(value, nullptr));
}

// Reading stops at the point, so 42.9 gives 42 without rounding, and the unread rest is no
// failure.
TEST(StringToTest, IntegerStopsAtFraction) {
  int value = 0;
  EXPECT_TRUE(coil::stringTo(value, "42.9"));
  EXPECT_EQ(value, 42);
}

struct BoolCase {
  const char* name;
  const char* text;
  bool converts;
  // Counts only where converts is true; the failing rows carry a filler.
  bool expected;
};

class StringToBoolTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(StringToBoolTest, AcceptsTheUsualWords) {
  bool value = false;
  EXPECT_EQ(coil::stringTo(value, GetParam().text), GetParam().converts) << GetParam().text;
  if (GetParam().converts) {
    EXPECT_EQ(value, GetParam().expected) << GetParam().text;
  }
}

// Case and surrounding blanks do not matter, so " 0 " gives false. "2" is refused: being nonzero
// does not make a number true.
INSTANTIATE_TEST_SUITE_P(Words, StringToBoolTest,
                         ::testing::Values(BoolCase{"LowerTrue", "true", true, true},
                                           BoolCase{"UpperFalse", "FALSE", true, false},
                                           BoolCase{"CapitalYes", "Yes", true, true},
                                           BoolCase{"LowerNo", "no", true, false},
                                           BoolCase{"UpperOn", "ON", true, true},
                                           BoolCase{"LowerOff", "off", true, false},
                                           BoolCase{"One", "1", true, true},
                                           BoolCase{"ZeroInBlanks", " 0 ", true, false},
                                           BoolCase{"TwoIsNoWord", "2", false, false},
                                           BoolCase{"EmptyIsNoWord", "", false, false}),
                         itinerix::test::CaseName());

// Pieces lose their surrounding blanks. A trailing delimiter adds an empty last piece, so "a,,b,"
// gives four pieces, or two when the third argument asks to drop empty ones. An empty text gives
// no pieces at all.
TEST(SplitTest, TrimsPiecesAndKeepsEmptyOnesUnlessAsked) {
  EXPECT_EQ(coil::split("flush, new ,periodic", ","), (coil::vstring{"flush", "new", "periodic"}));
  EXPECT_EQ(coil::split("a,,b,", ","), (coil::vstring{"a", "", "b", ""}));
  EXPECT_EQ(coil::split("a,,b,", ",", true), (coil::vstring{"a", "b"}));
  EXPECT_EQ(coil::split("", ","), coil::vstring{});
  // The delimiter counts as a whole; treated as single characters, "::" would leave an empty piece
  // between a and b.
  EXPECT_EQ(coil::split("a::b", "::"), (coil::vstring{"a", "b"}));
}

TEST(StringUtilTest, FlattenJoinsWithDelimiter) {
  EXPECT_EQ(coil::flatten({"flush", "new", "periodic"}), "flush, new, periodic");
  EXPECT_EQ(coil::flatten({"a", "b"}, ","), "a,b");
  EXPECT_EQ(coil::flatten({}), "");
}

// The last argument is the answer when neither word matches. In the first two checks it is the
// opposite of the expected result, so a fallback cannot pass for a match.
TEST(StringUtilTest, ToBoolComparesWithoutCase) {
  EXPECT_TRUE(coil::toBool("yes", "YES", "NO", false));
  EXPECT_FALSE(coil::toBool(" No ", "YES", "NO", true));
  EXPECT_TRUE(coil::toBool("maybe", "YES", "NO", true));
  EXPECT_FALSE(coil::toBool("maybe", "YES", "NO", false));
}

TEST(StringUtilTest, IncludesMatchesWholeEntries) {
  EXPECT_TRUE(coil::includes("corba_cdr, direct", "DIRECT"));
  EXPECT_FALSE(coil::includes("corba_cdr, direct", "DIRECT", false));
  EXPECT_FALSE(coil::includes("corba_cdr_udp", "corba_cdr"));
}

TEST(StringUtilTest, EscapeAndUnescapeAreInverse) {
  const std::string text = "tab\tline\nback\\slash\rform\f";
  // The backslash itself must be doubled, or a literal backslash followed by t would come back as
  // a tab.
  EXPECT_EQ(coil::escape(text), "tab\\tline\\nback\\\\slash\\rform\\f");
  EXPECT_EQ(coil::unescape(coil::escape(text)), text);
  EXPECT_EQ(coil::unescape("a\\:b\\="), "a:b=");
}

// One backslash before the colon at index 2 escapes it; the two before index 3 form an escaped
// backslash and leave the colon plain.
TEST(StringUtilTest, IsEscapedCountsBackslashes) {
  EXPECT_TRUE(coil::isEscaped("a\\:", 2));
  EXPECT_FALSE(coil::isEscaped("a\\\\:", 3));
  EXPECT_FALSE(coil::isEscaped(":", 0));
}

// These helpers edit their argument in place. normalize keeps the inner blank, whereas eraseBlank
// removes inner blanks and tabs as well.
TEST(StringUtilTest, TrimmingChangesTheArgument) {
  std::string text = " \t Mixed Case \t ";
  coil::normalize(text);
  EXPECT_EQ(text, "mixed case");
  std::string blanks = " a b\tc ";
  coil::eraseBlank(blanks);
  EXPECT_EQ(blanks, "abc");
  std::string replaced = "%n.rtc/%n";
  coil::replaceString(replaced, "%n", "Foo0");
  EXPECT_EQ(replaced, "Foo0.rtc/Foo0");
}

TEST(StringUtilTest, OtosUsesStreamFormatting) {
  EXPECT_EQ(coil::otos(1000.0), "1000");
  // The sum is not exactly 0.3 in binary; the six significant digits of default stream formatting
  // hide the difference.
  EXPECT_EQ(coil::otos(0.1 + 0.2), "0.3");
  EXPECT_EQ(coil::otos(-3), "-3");
}

}  // namespace
