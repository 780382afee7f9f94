/*
 * Checks how an address text is cut into transport, host and port, and how host and port are put
 * together again. The hard part is the colon, which separates the port but also occurs within IPv6
 * hosts and transport prefixes.
 */
#include "common/HostPort.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

struct AddressCase {
  const char* name;
  const char* address;
  const char* transport;
  const char* host;
  const char* port;
};

class SplitHostPortTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SplitHostPortTest, NamesTransportHostAndPort) {
  const RTC::detail::HostPort parts = RTC::detail::splitHostPort(GetParam().address);
  EXPECT_EQ(parts.transport, GetParam().transport);
  EXPECT_EQ(parts.host, GetParam().host);
  EXPECT_EQ(parts.port, GetParam().port);
}

// Only "giop:tcp:" and "giop:ssl:" are split off as transports, with their last colon.
// "giop:tcp::2809" thus leaves ":2809", an empty host and a port. An IPv6 host needs brackets to
// carry a port: in "fe80::1:2" the final 2 belongs to the host. Text with broken brackets or
// another transport is kept whole as the host, with no port.
INSTANTIATE_TEST_SUITE_P(
    Forms, SplitHostPortTest,
    ::testing::Values(
        AddressCase{"Empty", "", "", "", ""},
        AddressCase{"HostOnly", "localhost", "", "localhost", ""},
        AddressCase{"HostAndPort", "127.0.0.1:2809", "", "127.0.0.1", "2809"},
        AddressCase{"HostAndEmptyPort", "myhost:", "", "myhost", ""},
        AddressCase{"PortOnly", ":2810", "", "", "2810"},
        AddressCase{"BlanksAround", " 10.0.0.2:2809 ", "", "10.0.0.2", "2809"},
        AddressCase{"BareIpv6", "::1", "", "::1", ""},
        AddressCase{"BareIpv6Full", "fe80::1:2", "", "fe80::1:2", ""},
        AddressCase{"BracketedIpv6", "[::1]", "", "::1", ""},
        AddressCase{"BracketedIpv6AndPort", "[::1]:2809", "", "::1", "2809"},
        AddressCase{"BracketedIpv6AndEmptyPort", "[fe80::1]:", "", "fe80::1", ""},
        AddressCase{"TcpHostAndPort", "giop:tcp:127.0.0.1:2809", "giop:tcp:", "127.0.0.1", "2809"},
        AddressCase{"TcpIpv6AndPort", "giop:tcp:[::1]:2809", "giop:tcp:", "::1", "2809"},
        AddressCase{"TcpAnyHost", "giop:tcp::2809", "giop:tcp:", "", "2809"},
        AddressCase{"TcpAnyHostAnyPort", "giop:tcp::", "giop:tcp:", "", ""},
        AddressCase{"TcpHostOnly", "giop:tcp:myhost", "giop:tcp:", "myhost", ""},
        AddressCase{"SslHostAndPort", "giop:ssl:myhost:2811", "giop:ssl:", "myhost", "2811"},
        AddressCase{"OtherTransportIsAHost", "giop:unix:/tmp/x", "", "giop:unix:/tmp/x", ""},
        AddressCase{"UnclosedBracketIsAHost", "[::1:2809", "", "[::1:2809", ""},
        AddressCase{"TextAfterBracketIsAHost", "[::1]x:2809", "", "[::1]x:2809", ""}),
    itinerix::test::CaseName());

// The brackets that splitting removes are put back, so "[::1]:2809" survives a round trip. An
// empty host keeps the colon before its port.
TEST(JoinHostPortTest, BracketsOnlyAnIpv6Host) {
  EXPECT_EQ(RTC::detail::joinHostPort("::1", "2809"), "[::1]:2809");
  EXPECT_EQ(RTC::detail::joinHostPort("127.0.0.1", "2809"), "127.0.0.1:2809");
  EXPECT_EQ(RTC::detail::joinHostPort("", "2810"), ":2810");
}

}  // namespace
