/*
 * Checks how parseRtcNameAddress splits an rtcname address into name server, naming contexts,
 * component instance and port, or rejects it with an error text. Each case goes through one
 * parameterised test.
 */
#include "core/RtcNameAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

// The fields after valid are compared for accepted addresses only; in rejected cases they are
// placeholders.
struct AddressCase {
  const char* name;
  const char* text;
  bool valid;
  const char* nameServer;
  std::vector<std::string> contexts;
  const char* instance;
  const char* port;
};

class RtcNameAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(RtcNameAddressTest, SplitsServerContextsComponentAndPort) {
  const AddressCase& c = GetParam();
  RTC::core::RtcNameAddress address;
  std::string error;
  ASSERT_EQ(RTC::core::parseRtcNameAddress(c.text, address, error), c.valid) << error;
  if (!c.valid) {
    // A rejection must quote the address it was given, so that the message identifies the bad
    // entry.
    EXPECT_NE(error.find(c.text), std::string::npos) << error;
    return;
  }
  EXPECT_EQ(address.nameServer, c.nameServer);
  EXPECT_EQ(address.contexts, c.contexts);
  EXPECT_EQ(address.instance, c.instance);
  EXPECT_EQ(address.port, c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, RtcNameAddressTest,
    testing::Values(
        AddressCase{"AnyHostContext", "rtcname://127.0.0.1:2809/*/Itinerix0.AreaInfoService", true,
                    "127.0.0.1:2809", {"*"}, "Itinerix0", "Itinerix0.AreaInfoService"},
        AddressCase{"NamedContexts", "rtcname://ns:3000/a.host_cxt/b/Itinerix0.start", true,
                    "ns:3000", {"a.host_cxt", "b"}, "Itinerix0", "Itinerix0.start"},
        AddressCase{"RootAndDefaultPort", "rtcname://ns/Itinerix0.path", true, "ns:2809", {},
                    "Itinerix0", "Itinerix0.path"},
        AddressCase{"Ipv6ServerAndDefaultPort", "rtcname://[::1]/Itinerix0.path", true,
                    "[::1]:2809", {}, "Itinerix0", "Itinerix0.path"},
        AddressCase{"Ipv6ServerAndPort", "rtcname://[::1]:3000/*/Itinerix0.path", true,
                    "[::1]:3000", {"*"}, "Itinerix0", "Itinerix0.path"},
        AddressCase{"OtherScheme", "corbaname://ns/Itinerix0.path", false, "", {}, "", ""},
        AddressCase{"NoComponent", "rtcname://ns", false, "", {}, "", ""},
        AddressCase{"NoServer", "rtcname:///Itinerix0.path", false, "", {}, "", ""},
        AddressCase{"EmptyContext", "rtcname://ns//Itinerix0.path", false, "", {}, "", ""},
        AddressCase{"NoPort", "rtcname://ns/*/Itinerix0", false, "", {}, "", ""},
        AddressCase{"EmptyPort", "rtcname://ns/*/Itinerix0.", false, "", {}, "", ""}),
    itinerix::test::CaseName());

}  // namespace
