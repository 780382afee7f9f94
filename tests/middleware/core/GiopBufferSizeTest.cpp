// Which texts of corba.giop_buffer_size are a buffer size.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "core/GiopBufferSize.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

struct SizeCase {
  const char* name;
  const char* text;
  // Empty when the text must be refused.
  std::optional<std::uint32_t> size;
};

class GiopBufferSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Compares two optionals, so a refused text matches only an expected nullopt and never a size of
// 0.
TEST_P(GiopBufferSizeTest, IsAWholeAlignedNumberOfOctetsInRange) {
  EXPECT_EQ(RTC::core::parseGiopBufferSize(GetParam().text), GetParam().size);
}

// Each refused number breaks one rule where it can: 8184 and 16777224 are multiples of 8 just
// outside the range, while 65537 is inside it but not a multiple. The last text is ten times 2 to
// the power 64, which fits no 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Texts, GiopBufferSizeTest,
    ::testing::Values(
        SizeCase{"Smallest", "8192", 8192u}, SizeCase{"Default", "65536", 65536u},
        SizeCase{"Largest", "16777216", 16777216u}, SizeCase{"LeadingZeros", "0065536", 65536u},
        SizeCase{"BelowTheSmallest", "8184", std::nullopt},
        SizeCase{"AboveTheLargest", "16777224", std::nullopt},
        SizeCase{"NotAMultipleOfEight", "65537", std::nullopt}, SizeCase{"Empty", "", std::nullopt},
        SizeCase{"Zero", "0", std::nullopt}, SizeCase{"Negative", "-65536", std::nullopt},
        SizeCase{"Signed", "+65536", std::nullopt}, SizeCase{"Exponent", "6.5536e4", std::nullopt},
        SizeCase{"TextAfterTheNumber", "65536 octets", std::nullopt},
        SizeCase{"BeyondAnyInteger", "184467440737095516160", std::nullopt}),
    itinerix::test::CaseName());

// The message quotes the text as given, so that a unit suffix such as "64k" can be seen as the
// cause.
TEST(GiopBufferSizeText, NamesTheKeyTheTextAndTheRange) {
  EXPECT_EQ(RTC::core::badGiopBufferSizeText("64k"),
            "corba.giop_buffer_size: \"64k\" is not a number of octets from 8192 to 16777216 "
            "that is a multiple of 8");
}

}  // namespace
