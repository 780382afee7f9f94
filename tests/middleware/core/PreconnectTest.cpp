/*
 * Checks how parsePreconnection() turns one text entry into two port names and a set of connection
 * properties. A table of accepted entries runs through one parameterised test, and a loop covers
 * the entries that must be refused with a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Preconnect.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

struct PreconnectCase {
  const char* name;
  const char* entry;
  const char* from;
  const char* to;
  const char* subscription;
  const char* bufferLength;  // "" when not given
};

class PreconnectTest : public ::testing::TestWithParam<PreconnectCase> {};

TEST_P(PreconnectTest, ReadsBothForms) {
  RTC::core::Preconnection connection;
  std::string error;
  ASSERT_TRUE(RTC::core::parsePreconnection(GetParam().entry, connection, error)) << error;
  EXPECT_EQ(connection.from, GetParam().from);
  EXPECT_EQ(connection.to, GetParam().to);
  // Not in the table, because every form must yield these two values, even an entry that does not
  // mention them.
  EXPECT_EQ(connection.properties.getProperty("dataport.dataflow_type"), "push");
  EXPECT_EQ(connection.properties.getProperty("dataport.interface_type"), "corba_cdr");
  EXPECT_EQ(connection.properties.getProperty("dataport.subscription_type"),
            GetParam().subscription);
  EXPECT_EQ(connection.properties.getProperty("dataport.buffer.length"), GetParam().bufferLength);
}

// "ParenthesisForm" writes buffer.length=2 without the "dataport." prefix and still reads back as
// dataport.buffer.length "2". "PlainPair" has blanks around both names, which must be dropped.
INSTANTIATE_TEST_SUITE_P(
    Entries, PreconnectTest,
    ::testing::Values(
        PreconnectCase{"QueryForm", "A0.out?port=B0.in", "A0.out", "B0.in", "flush", ""},
        PreconnectCase{"QueryFormWithSettings",
                       "A0.out?port=B0.in&subscription_type=new&dataport.buffer.length=4", "A0.out",
                       "B0.in", "new", "4"},
        PreconnectCase{"ParenthesisForm", "A0.out:B0.in(dataflow_type=push&buffer.length=2)",
                       "A0.out", "B0.in", "flush", "2"},
        PreconnectCase{"PlainPair", " A0.out : B0.in ", "A0.out", "B0.in", "flush", ""}),
    itinerix::test::CaseName());

TEST(PreconnectParseTest, EntriesWithoutTwoPortsAreRefused) {
  // In turn: no second port, an empty second port, names without a port part, and an empty first
  // port.
  for (const char* entry : {"A0.out", "A0.out?port=", "A0:B0", "?port=B0.in"}) {
    RTC::core::Preconnection connection;
    std::string error;
    EXPECT_FALSE(RTC::core::parsePreconnection(entry, connection, error)) << entry;
    // The message has to quote the entry, so that a user can find it among several.
    EXPECT_NE(error.find(entry), std::string::npos) << error;
  }
}

}  // namespace
