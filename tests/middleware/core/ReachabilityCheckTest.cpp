/*
 * Checks the text that loopbackEndpointWarning returns for a configuration: a warning when the
 * endpoints are loopback while a naming service is on another host, otherwise an empty string.
 * Each case lists settings that are copied into a coil::Properties, and the parameterised test
 * compares the complete message.
 */
#include "core/ReachabilityCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

struct ReachCase {
  const char* name;
  // Key and value pairs for the configuration; a key left out stays unset, which is itself a case
  // for the endpoints and for naming.enable.
  std::vector<std::pair<std::string, std::string>> settings;
  bool warns;
};

class LoopbackEndpointWarningTest : public testing::TestWithParam<ReachCase> {};

// The expected message has the remote naming service written into it, so a case with warns set
// must use that same one. The endpoint part is the configured text verbatim, including any port or
// giop:tcp: prefix.
TEST_P(LoopbackEndpointWarningTest, WarnsOnlyWhenRemoteToolsCannotUseTheReferences) {
  coil::Properties config;
  for (const auto& setting : GetParam().settings) config.setProperty(setting.first, setting.second);
  const std::string warning = RTC::core::loopbackEndpointWarning(config);
  if (GetParam().warns) {
    EXPECT_EQ(warning,
              "corba.endpoints \"" + config.getProperty("corba.endpoints") +
                  "\" is loopback, but the naming service 192.0.2.7:2809 is on another host: the "
                  "references registered there reach this host only; set corba.endpoints to an "
                  "address of this host that the others reach");
  } else {
    EXPECT_EQ(warning, "");
  }
}

// A list of naming services warns as soon as one is remote, and the message names that one, not
// the local entry before it. An endpoint with an empty host, such as ":2810" or "giop:tcp::2810",
// stands for every interface and is no loopback, so the leading colons of a bare IPv6 loopback
// must not be read as an empty host. A naming service without a host counts as local, and
// naming.enable set to NO silences the warning, as nothing is registered then.
INSTANTIATE_TEST_SUITE_P(
    Configurations, LoopbackEndpointWarningTest,
    testing::Values(
        ReachCase{"LoopbackAndRemoteNaming",
                  {{"corba.endpoints", "127.0.0.1"}, {"corba.nameservers", "192.0.2.7:2809"}},
                  true},
        ReachCase{"LoopbackPortAndOneRemoteNaming",
                  {{"corba.endpoints", "127.0.0.1:2810"},
                   {"corba.nameservers", "localhost,192.0.2.7:2809"}},
                  true},
        ReachCase{"LoopbackAndLocalNaming",
                  {{"corba.endpoints", "127.0.0.1"}, {"corba.nameservers", "127.0.0.1:2809"}},
                  false},
        ReachCase{"HostAddressAndRemoteNaming",
                  {{"corba.endpoints", "192.0.2.3"}, {"corba.nameservers", "192.0.2.7:2809"}},
                  false},
        ReachCase{"EveryInterfaceAndRemoteNaming",
                  {{"corba.endpoints", ":2810"}, {"corba.nameservers", "192.0.2.7:2809"}},
                  false},
        ReachCase{"NoEndpointsAndRemoteNaming", {{"corba.nameservers", "192.0.2.7:2809"}}, false},
        ReachCase{"BareIpv6LoopbackAndRemoteNaming",
                  {{"corba.endpoints", "::1"}, {"corba.nameservers", "192.0.2.7:2809"}},
                  true},
        ReachCase{"BracketedIpv6LoopbackAndRemoteNaming",
                  {{"corba.endpoints", "[::1]:2810"}, {"corba.nameservers", "192.0.2.7:2809"}},
                  true},
        ReachCase{"FullTcpLoopbackAndRemoteNaming",
                  {{"corba.endpoints", "giop:tcp:127.0.0.1:2810"},
                   {"corba.nameservers", "192.0.2.7:2809"}},
                  true},
        ReachCase{"FullTcpEveryInterfaceAndRemoteNaming",
                  {{"corba.endpoints", "giop:tcp::2810"}, {"corba.nameservers", "192.0.2.7:2809"}},
                  false},
        ReachCase{"LoopbackAndIpv6LocalNaming",
                  {{"corba.endpoints", "127.0.0.1"}, {"corba.nameservers", "[::1]:2809"}},
                  false},
        ReachCase{"LoopbackAndNamingWithoutHost",
                  {{"corba.endpoints", "127.0.0.1"}, {"corba.nameservers", ":2809"}},
                  false},
        ReachCase{"LoopbackAndRemoteNamingButNoRegistration",
                  {{"corba.endpoints", "127.0.0.1"},
                   {"corba.nameservers", "192.0.2.7:2809"},
                   {"naming.enable", "NO"}},
                  false}),
    itinerix::test::CaseName());

}  // namespace
