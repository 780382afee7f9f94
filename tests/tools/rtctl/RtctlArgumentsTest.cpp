/*
 * Covers the two kinds of argument the rtctl commands parse: component addresses and poses.
 * Accepted texts are compared field by field with the parsed value. Rejected ones must throw an
 * RtctlError with the usage status and an exact message, and both kinds share RejectedCase for
 * that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Address.h"
#include "PoseArgument.h"
#include "RtctlError.h"
#include "support/CaseName.h"

namespace rtctl {
namespace {

using itinerix::test::operator<<;

// component is the expected Address::name. An empty nameServer or port means that the text did not
// give that part.
struct AddressCase {
  const char* name;
  const char* text;
  const char* nameServer;
  const char* component;
  const char* port;
  bool isPath;
};

class AddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressTest, SplitsNamingServiceNameAndPort) {
  const AddressCase& c = GetParam();
  const Address address = parseAddress(c.text);
  EXPECT_EQ(address.nameServer, c.nameServer);
  EXPECT_EQ(address.name, c.component);
  EXPECT_EQ(address.port, c.port);
  EXPECT_EQ(address.isPath(), c.isPath);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AddressTest,
    testing::Values(AddressCase{"BareInstance", "Itinerix0", "", "Itinerix0", "", false},
                    AddressCase{"BareInstanceWithPort", "Itinerix0:start", "", "Itinerix0", "start",
                                false},
                    AddressCase{"RtcLeaf", "Itinerix0.rtc", "", "Itinerix0.rtc", "", true},
                    AddressCase{"Path", "host.host_cxt/Itinerix0.rtc:path", "",
                                "host.host_cxt/Itinerix0.rtc", "path", true},
                    AddressCase{"NamingService", "127.0.0.1:2809/host.host_cxt/Itinerix0.rtc:goal",
                                "127.0.0.1:2809", "host.host_cxt/Itinerix0.rtc", "goal", true},
                    // rtshell writes a leading slash.
                    AddressCase{"LeadingSlash", "/localhost:2809/h.host_cxt/Srv0.rtc",
                                "localhost:2809", "h.host_cxt/Srv0.rtc", "", true},
                    AddressCase{"NamingServiceAndBareName", "127.0.0.1:5000/Itinerix0:start",
                                "127.0.0.1:5000", "Itinerix0", "start", false}),
    itinerix::test::CaseName());

struct RejectedCase {
  const char* name;
  const char* text;
  const char* message;
};

class RejectedAddressTest : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedAddressTest, IsAUsageError) {
  try {
    parseAddress(GetParam().text);
    // Reached only if the parser returned normally, so a text that is wrongly accepted fails the
    // test.
    FAIL() << "accepted";
  } catch (const RtctlError& e) {
    EXPECT_EQ(e.status(), ExitStatus::Usage);
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// The message quotes the whole argument. A colon with nothing after it is an error, not the same
// as leaving the port out.
INSTANTIATE_TEST_SUITE_P(Forms, RejectedAddressTest,
                         testing::Values(RejectedCase{"Empty", "", "\"\": no component name"},
                                         RejectedCase{"OnlyPort", ":start",
                                                      "\":start\": no component name"},
                                         RejectedCase{"EmptyPort", "Itinerix0:",
                                                      "\"Itinerix0:\": empty port name after ':'"}),
                         itinerix::test::CaseName());

// heading is 0 for the texts that give only a position.
struct PoseCase {
  const char* name;
  const char* text;
  double x;
  double y;
  double heading;
};

class PoseTest : public testing::TestWithParam<PoseCase> {};

TEST_P(PoseTest, ReadsPositionAndHeading) {
  const RTC::Pose2D pose = parsePose(GetParam().text);
  EXPECT_EQ(pose.position.x, GetParam().x);
  EXPECT_EQ(pose.position.y, GetParam().y);
  EXPECT_EQ(pose.heading, GetParam().heading);
}

// Exact comparison works here because the expected literals denote the same doubles as the texts;
// 2.5E-1 is exactly 0.25.
INSTANTIATE_TEST_SUITE_P(Forms, PoseTest,
                         testing::Values(PoseCase{"Position", "2,12", 2, 12, 0},
                                         PoseCase{"WithHeading", "44,12,1.5708", 44, 12, 1.5708},
                                         PoseCase{"Negative", "-0.5,-3,-3.14", -0.5, -3, -3.14},
                                         PoseCase{"Exponent", "1e3,2.5E-1", 1000, 0.25, 0}),
                         itinerix::test::CaseName());

// EXPECT_EQ cannot tell -0 from 0, so the sign bits are read. The plain 0 in y shows that the sign
// comes from the text and is not set for every zero.
TEST(PoseTest, NegativeZeroKeepsItsSign) {
  const RTC::Pose2D pose = parsePose("-0,0,-0");
  EXPECT_TRUE(std::signbit(pose.position.x));
  EXPECT_FALSE(std::signbit(pose.position.y));
  EXPECT_TRUE(std::signbit(pose.heading));
}

class RejectedPoseTest : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedPoseTest, IsAUsageError) {
  try {
    parsePose(GetParam().text);
    FAIL() << "accepted";
  } catch (const RtctlError& e) {
    EXPECT_EQ(e.status(), ExitStatus::Usage);
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// The count of numbers is judged first and reported for the whole pose; after that the message
// names the field at fault. "1,2," has three parts, the last one empty, so the complaint is about
// the heading and not the count. 1e400 is beyond the range of a double and is refused like a word.
INSTANTIATE_TEST_SUITE_P(
    Forms, RejectedPoseTest,
    testing::Values(
        RejectedCase{"OneNumber", "1", "pose \"1\": expected X,Y or X,Y,HEADING"},
        RejectedCase{"FourNumbers", "1,2,3,4", "pose \"1,2,3,4\": expected X,Y or X,Y,HEADING"},
        RejectedCase{"Word", "a,2", "pose \"a,2\" x: \"a\" is not a finite number"},
        RejectedCase{"TrailingComma", "1,2,", "pose \"1,2,\" heading: \"\" is not a finite number"},
        RejectedCase{"TrailingText", "1,2m", "pose \"1,2m\" y: \"2m\" is not a finite number"},
        RejectedCase{"NaN", "1,nan", "pose \"1,nan\" y: \"nan\" is not a finite number"},
        RejectedCase{"Overflow", "1e400,0",
                     "pose \"1e400,0\" x: \"1e400\" is not a finite number"}),
    itinerix::test::CaseName());

}  // namespace
}  // namespace rtctl
