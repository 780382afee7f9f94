/*
 * Checks the way from command line and configuration file to the settings and the ORB arguments
 * made from them. parseCommandLine gathers options, loadConfig merges them over the defaults, and
 * orbArguments turns the result into omniORB options. The last part feeds oversized input to the
 * command line and the file loader, and expects a refusal that names the bound and shows long text
 * shortened.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/ManagerConfig.h"
#include "core/OrbSetup.h"
#include "core/TlsSettings.h"
#include "support/CaseName.h"
#include "support/DottedKey.h"
#include "support/TempDir.h"

namespace {

using itinerix::test::dottedKey;
using itinerix::test::kShownDottedKey;
using itinerix::test::operator<<;

// A list of pairs and not a map, because the order of the settings and repeated keys matter.
typedef std::vector<std::pair<std::string, std::string>> Settings;

// Takes the arguments by value, since the parser gets pointers to writable characters and this
// copy must live until it returns.
bool parse(std::vector<std::string> args, RTC::core::CommandLine& commandLine, std::string& error) {
  // Stands in the place of the program name, argv[0]. It goes in before the pointers are taken,
  // because inserting moves the strings.
  args.insert(args.begin(), "host");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(&arg[0]);
  return RTC::core::parseCommandLine(static_cast<int>(argv.size()), argv.data(), commandLine,
                                     error);
}

TEST(CommandLineTest, OptionsBecomeSettingsInOrder) {
  RTC::core::CommandLine commandLine;
  std::string error;
  // The override " a.b : c:d " is cut at its first colon and trimmed, which gives the key "a.b"
  // and the value "c:d". "-ohost:x" shows that the text may follow the option directly.
  ASSERT_TRUE(parse({"-f", "my.conf", "-o", " a.b : c:d ", "-ohost:x", "-p", "2810", "-a", "-d",
                     "-i", "-l", "legacy"},
                    commandLine, error))
      << error;
  EXPECT_EQ(commandLine.configFile, "my.conf");
  EXPECT_TRUE(commandLine.ignoreMissingFile);
  // The port is kept apart from the overrides, because it is merged into the endpoints only when
  // the configuration is loaded.
  EXPECT_EQ(commandLine.port, "2810");
  EXPECT_EQ(commandLine.overrides, (Settings{{"a.b", "c:d"},
                                             {"host", "x"},
                                             {"manager.corba_servant", "NO"},
                                             {"manager.is_master", "YES"}}));
}

TEST(CommandLineTest, OverrideKeysAndValuesAreUnescaped) {
  RTC::core::CommandLine commandLine;
  std::string error;
  // The doubled backslashes reach the parser as single ones, so it sees a backslash followed by
  // "t" and must turn the two into a tab.
  ASSERT_TRUE(parse({"-o", "a\\tb: x\\ny"}, commandLine, error)) << error;
  EXPECT_EQ(commandLine.overrides, (Settings{{"a\tb", "x\ny"}}));
}

TEST(CommandLineTest, PortZeroAndTheLargestAreAccepted) {
  RTC::core::CommandLine commandLine;
  std::string error;
  // Both ends of the range in one call; the option may be repeated.
  EXPECT_TRUE(parse({"-p", "0", "-p", "65535"}, commandLine, error)) << error;
  EXPECT_FALSE(parse({"-p", "65536"}, commandLine, error));
  EXPECT_FALSE(parse({"-p", "-1"}, commandLine, error));
  // An override with nothing before its colon has no key and is refused.
  EXPECT_FALSE(parse({"-o", ": value"}, commandLine, error));
}

struct OrbCase {
  const char* name;
  Settings config;
  std::vector<std::string> expected;
};

class OrbArgumentsTest : public ::testing::TestWithParam<OrbCase> {};

TEST_P(OrbArgumentsTest, FollowCorbaArgsAndEndpoints) {
  // The case's settings are laid over the defaults, so a case lists only what differs, and the
  // empty case shows that the defaults alone give no arguments.
  coil::Properties config = RTC::core::defaultConfig();
  for (const auto& setting : GetParam().config) config.setProperty(setting.first, setting.second);
  // TLS counts as requested once a key file or a certificate authority file is set, as the cases
  // below show.
  EXPECT_EQ(RTC::core::orbArguments(config, RTC::core::tlsRequested(config)),
            GetParam().expected);
}

// A host without a port keeps a final colon, as in "giop:tcp:myhost:", and "all" becomes a publish
// option instead of an endpoint. A master listens on every interface with the port of
// corba.master_manager, or 2810 if that has none. TLS changes the prefix of short addresses to
// "giop:ssl:" and adds "giop:ssl::" when no endpoint is given. Addresses written in full stay as
// they are, and endpoints within corba.args count as given.
INSTANTIATE_TEST_SUITE_P(
    Settings, OrbArgumentsTest,
    ::testing::Values(
        OrbCase{"Defaults", {}, {}},
        OrbCase{"CorbaArgsSplitAtBlanks",
                {{"corba.args", " -ORBclientCallTimeOutPeriod 10000\t-ORBgiopMaxMsgSize 3145728 "}},
                {"-ORBclientCallTimeOutPeriod", "10000", "-ORBgiopMaxMsgSize", "3145728"}},
        OrbCase{"QuotedRunStaysOneArgument",
                {{"corba.args", "-ORBclientTransportRule \"* ssl, tcp\" -ORBtraceLevel 0"}},
                {"-ORBclientTransportRule", "* ssl, tcp", "-ORBtraceLevel", "0"}},
        OrbCase{"EmptyQuotesAreAnEmptyArgument",
                {{"corba.args", "-ORBsomething \"\""}},
                {"-ORBsomething", ""}},
        OrbCase{"HostAndPort",
                {{"corba.endpoints", "127.0.0.1:2810, :2811,myhost"}},
                {"-ORBendPoint", "giop:tcp:127.0.0.1:2810", "-ORBendPoint", "giop:tcp::2811",
                 "-ORBendPoint", "giop:tcp:myhost:"}},
        OrbCase{"Ipv6Hosts",
                {{"corba.endpoints", "[::1]:2810,::1"}},
                {"-ORBendPoint", "giop:tcp:[::1]:2810", "-ORBendPoint", "giop:tcp:[::1]:"}},
        OrbCase{"MasterOnAnIpv6Host",
                {{"manager.is_master", "YES"}, {"corba.master_manager", "[::1]:2820"}},
                {"-ORBendPoint", "giop:tcp::2820"}},
        OrbCase{"MasterWithoutPort",
                {{"manager.is_master", "YES"}, {"corba.master_manager", "[::1]"}},
                {"-ORBendPoint", "giop:tcp::2810"}},
        OrbCase{"FullAddressAndAll",
                {{"corba.endpoints", "giop:unix:/tmp/x,all"}},
                {"-ORBendPoint", "giop:unix:/tmp/x", "-ORBendPointPublish", "all(addr)"}},
        OrbCase{"ObsoleteSingleEndpoint",
                {{"corba.endpoint", ":5000"}},
                {"-ORBendPoint", "giop:tcp::5000"}},
        OrbCase{"EndpointsWinOverEndpoint",
                {{"corba.endpoint", ":5000"}, {"corba.endpoints", ":6000"}},
                {"-ORBendPoint", "giop:tcp::6000"}},
        OrbCase{"TlsHostsListenWithTls",
                {{"corba.ssl.key_file", "k.pem"}, {"corba.endpoints", "127.0.0.1:2810,myhost"}},
                {"-ORBendPoint", "giop:ssl:127.0.0.1:2810", "-ORBendPoint", "giop:ssl:myhost:"}},
        OrbCase{"TlsWithoutEndpointListensWithTlsOnly",
                {{"corba.ssl.certificate_authority_file", "ca.pem"}},
                {"-ORBendPoint", "giop:ssl::"}},
        OrbCase{"TlsKeepsAPlainEndpointNamedInFull",
                {{"corba.ssl.key_file", "k.pem"}, {"corba.endpoints", "giop:tcp:127.0.0.1:9000"}},
                {"-ORBendPoint", "giop:tcp:127.0.0.1:9000"}},
        OrbCase{"TlsKeepsTheEndpointsOfCorbaArgs",
                {{"corba.ssl.key_file", "k.pem"}, {"corba.args", "-ORBendPoint giop:ssl::7000"}},
                {"-ORBendPoint", "giop:ssl::7000"}},
        OrbCase{"TlsMasterListensWithTls",
                {{"corba.ssl.key_file", "k.pem"},
                 {"manager.is_master", "YES"},
                 {"corba.master_manager", "localhost:2810"}},
                {"-ORBendPoint", "giop:ssl::2810"}}),
    itinerix::test::CaseName());

struct PortCase {
  const char* name;
  const char* endpoints;
  const char* expected;
};

class EndpointPortTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(EndpointPortTest, ReplacesThePortAndKeepsTheHost) {
  // The new port is 2810 in every case, so a row gives only the endpoints before and after.
  EXPECT_EQ(RTC::core::endpointsWithPort(GetParam().endpoints, "2810"), GetParam().expected);
}

// Hosts and "giop:tcp:" addresses take the new port in place of their own. If no entry can take
// it, ":2810" is put in front and the others stay, as with "giop:unix:/tmp/x,all". A bare "::1"
// gains brackets, since the port could not be told from the host without them.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, EndpointPortTest,
    ::testing::Values(
        PortCase{"None", "", ":2810"}, PortCase{"HostOnly", "127.0.0.1", "127.0.0.1:2810"},
        PortCase{"HostAndEmptyPort", "127.0.0.1:", "127.0.0.1:2810"},
        PortCase{"HostAndPort", "127.0.0.1:5000", "127.0.0.1:2810"},
        PortCase{"EveryInterface", ":5000", ":2810"},
        PortCase{"TwoHosts", "127.0.0.1:, 10.0.0.2", "127.0.0.1:2810,10.0.0.2:2810"},
        PortCase{"FullTcpAddress", "giop:tcp:127.0.0.1:5000", "giop:tcp:127.0.0.1:2810"},
        PortCase{"BracketedIpv6", "[::1]", "[::1]:2810"},
        PortCase{"BracketedIpv6AndPort", "[::1]:5000", "[::1]:2810"},
        PortCase{"BareIpv6", "::1", "[::1]:2810"},
        PortCase{"FullTcpIpv6Address", "giop:tcp:[::1]:5000", "giop:tcp:[::1]:2810"},
        PortCase{"FullTcpAddressOfAnyHost", "giop:tcp::5000", "giop:tcp::2810"},
        PortCase{"TlsAddressKept", "giop:ssl:127.0.0.1:5000", ":2810,giop:ssl:127.0.0.1:5000"},
        PortCase{"OtherTransportsKept", "giop:unix:/tmp/x,all", ":2810,giop:unix:/tmp/x,all"}),
    itinerix::test::CaseName());

TEST(ManagerConfigTest, PortOptionKeepsTheConfiguredHost) {
  RTC::core::CommandLine commandLine;
  std::string error;
  // The host comes from one option and the port from the other, and "-p" stands first. The result
  // holds both, so the port is applied after the overrides whatever their order.
  ASSERT_TRUE(parse({"-p", "2810", "-o", "corba.endpoints: 127.0.0.1"}, commandLine, error));
  // Lets the load succeed although the path names no file, so only the defaults and the command
  // line are in play.
  commandLine.ignoreMissingFile = true;
  commandLine.configFile = "/nonexistent/rtc.conf";
  coil::Properties config;
  std::string usedFile;
  ASSERT_TRUE(RTC::core::loadConfig(commandLine, config, usedFile, error)) << error;
  EXPECT_EQ(config.getProperty("corba.endpoints"), "127.0.0.1:2810");
}

TEST(ManagerConfigTest, DefaultsAreDefaultValues) {
  const coil::Properties config = RTC::core::defaultConfig();
  EXPECT_EQ(config.getProperty("naming.formats"), "%h.host_cxt/%n.rtc");
  EXPECT_EQ(config.getProperty("corba.nameservers"), "localhost");
  EXPECT_EQ(config.getProperty("exec_cxt.periodic.rate"), "1000");
  EXPECT_EQ(config.getProperty("manager.shutdown_on_nortcs"), "YES");
  EXPECT_EQ(config.getProperty("manager.modules.abs_path_allowed"), "NO");
  EXPECT_EQ(config.getProperty("manager.modules.download_allowed"), "NO");
  // getProperty falls back to the default, but the node's own value is still empty. This tells a
  // default from a value that was set.
  EXPECT_STREQ(config.findNode("naming.formats")->getValue(), "");
}

struct StyleCase {
  const char* name;
  const char* style;
  bool accepted;
};

class DataTypeStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(DataTypeStyleTest, OnlyTheTwoStylesAreAccepted) {
  RTC::core::CommandLine commandLine;
  commandLine.configFile = "/nonexistent/rtc.conf";
  commandLine.ignoreMissingFile = true;
  // Set directly and not through parse(), because the check belongs to loadConfig, whichever way
  // the value came in.
  commandLine.overrides = {{"dataport.data_type_style", GetParam().style}};
  coil::Properties config;
  std::string usedFile;
  std::string error;
  EXPECT_EQ(RTC::core::loadConfig(commandLine, config, usedFile, error), GetParam().accepted);
  if (GetParam().accepted) {
    EXPECT_EQ(error, "");
  } else {
    // The message names the key and quotes the refused value, so the user can find the entry.
    EXPECT_EQ(error, std::string("dataport.data_type_style: \"") + GetParam().style +
                         "\" is neither name nor repository_id");
  }
}

// The comparison is exact: "Repository_Id" is refused for its capitals. An empty value is
// accepted.
INSTANTIATE_TEST_SUITE_P(Values, DataTypeStyleTest,
                         ::testing::Values(StyleCase{"Name", "name", true},
                                           StyleCase{"RepositoryId", "repository_id", true},
                                           StyleCase{"EmptyMeansName", "", true},
                                           StyleCase{"OtherCaseRefused", "Repository_Id", false},
                                           StyleCase{"UnknownRefused", "repoid", false}),
                         itinerix::test::CaseName());

struct YesCase {
  const char* name;
  const char* text;
  bool yes;
};

class IsYesTest : public ::testing::TestWithParam<YesCase> {};

// Case and blanks around the word do not matter. A text that is not known is a plain no and not an
// error, so "yess" turns a setting off.
TEST_P(IsYesTest, AcceptsTheUsualSpellings) {
  EXPECT_EQ(RTC::core::isYes(GetParam().text), GetParam().yes);
}

INSTANTIATE_TEST_SUITE_P(
    Words, IsYesTest,
    ::testing::Values(YesCase{"UpperYes", "YES", true}, YesCase{"LowerYes", "yes", true},
                      YesCase{"YesInBlanks", " Yes ", true}, YesCase{"True", "true", true},
                      YesCase{"One", "1", true}, YesCase{"UpperNo", "NO", false},
                      YesCase{"Empty", "", false}, YesCase{"Misspelt", "yess", false}),
    itinerix::test::CaseName());

struct CommandLineBoundCase {
  const char* name;
  // A function and not the list itself, so that the large arguments are built while the test runs
  // and not when the cases are registered.
  std::vector<std::string> (*args)();
  std::string error;
};

// One part above the bound of 64, with a key still far shorter than 4096 bytes, so only the number
// of parts can be the reason.
std::vector<std::string> deepOverride() { return {"-o", dottedKey(65) + ": 1"}; }
// A single part of 5000 bytes, so here only the length of the key breaks a bound.
std::vector<std::string> longOverride() { return {"-o", std::string(5000, 'a') + ": 1"}; }
// 2 << 20 is 2097152 bytes, twice the largest value allowed.
std::vector<std::string> hugeOverrideValue() { return {"-o", "a: " + std::string(2 << 20, 'v')}; }
std::vector<std::string> tenThousandAndOneOverrides() {
  std::vector<std::string> args;
  // The loop includes 10000 and so adds 10001 overrides. All have the same key, which shows that
  // repeated settings are counted one by one.
  for (int i = 0; i <= 10000; ++i) {
    args.push_back("-o");
    args.push_back("a: 1");
  }
  return args;
}

class CommandLineBoundTest : public ::testing::TestWithParam<CommandLineBoundCase> {};

TEST_P(CommandLineBoundTest, RefusesWithTheBoundBroken) {
  RTC::core::CommandLine commandLine;
  std::string error;
  EXPECT_FALSE(parse(GetParam().args(), commandLine, error));
  EXPECT_EQ(error, GetParam().error);
}

// Quoted text is cut after 40 characters and marked with "...". In the huge value "a: " takes 3 of
// them, which leaves 37 for the "v" run. The length reported is that of the whole text.
INSTANTIATE_TEST_SUITE_P(
    Overrides, CommandLineBoundTest,
    ::testing::Values(
        CommandLineBoundCase{"SixtyFivePartKey", deepOverride,
                             "option -o \"" + kShownDottedKey + "\": key \"" + kShownDottedKey +
                                 "\" has 65 parts (at most 64)"},
        CommandLineBoundCase{"LongKey", longOverride,
                             "option -o \"" + std::string(40, 'a') + "...\": key \"" +
                                 std::string(40, 'a') + "...\" has 5000 bytes (at most 4096)"},
        CommandLineBoundCase{"HugeValue", hugeOverrideValue,
                             "option -o \"a: " + std::string(37, 'v') +
                                 "...\": value of \"a\" has 2097152 bytes (at most 1048576)"},
        CommandLineBoundCase{"TenThousandAndOneOverrides", tenThousandAndOneOverrides,
                             "10001 settings (at most 10000)"}),
    itinerix::test::CaseName());

struct FileBoundCase {
  const char* name;
  std::string (*text)();
  // The path is known only while the test runs, so the case holds just the text that follows it.
  std::string problem;  // after "\"<path>\""
};

// A good first line, then a key of 300000 one-letter parts: with 299999 dots that makes 599999
// bytes. It breaks the bound on parts too, but the length is what gets reported.
std::string deepKeyLine() { return "a: 1\n" + dottedKey(300000) + ": x\n"; }
std::string continuedHugeValue() {
  std::string text = "# a value joined from 2,048 lines\nv: ";
  // Each line ends in a backslash that joins it to the next. No line is long, but 2048 times 1024
  // bytes give a value of 2097152.
  for (int i = 0; i < 2048; ++i) text += std::string(1024, 'v') + "\\\n";
  return text + "\n";
}
std::string tenThousandAndOneEntries() {
  std::string text;
  for (int i = 0; i <= 10000; ++i) text += "p" + std::to_string(i) + ": 1\n";
  return text;
}
// 17 << 20 is 17825792 bytes, above the bound of 16777216. The text is one long comment without an
// entry, so only the file's size can refuse it, and the message has no line number.
std::string seventeenMebibytes() { return std::string(17 << 20, '#'); }

class ConfigFileBoundTest : public ::testing::TestWithParam<FileBoundCase> {};

TEST_P(ConfigFileBoundTest, RefusesTheWholeFileAndKeepsWhatWasThere) {
  itinerix::test::TempDir dir;
  const std::string path = dir.path() + "/hostile.conf";
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is loaded.
  std::ofstream(path) << GetParam().text();
  coil::Properties prop;
  prop.setProperty("keep", "1");
  std::string error;
  EXPECT_FALSE(RTC::core::loadPropertiesFile(path, prop, error));
  EXPECT_EQ(error, "\"" + path + "\"" + GetParam().problem);
  // Entries read before the bad one must not get in either: the "a: 1" ahead of the deep key is
  // missing here, and "keep" is still the only name.
  EXPECT_EQ(prop.propertyNames(), std::vector<std::string>{"keep"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigFileBoundTest,
    ::testing::Values(FileBoundCase{"DeepKey", deepKeyLine,
                                    " line 2: key \"" + kShownDottedKey +
                                        "\" has 599999 bytes (at most 4096)"},
                      FileBoundCase{"ContinuedHugeValue", continuedHugeValue,
                                    " line 2: value of \"v\" has 2097152 bytes (at most 1048576)"},
                      FileBoundCase{"TenThousandAndOneEntries", tenThousandAndOneEntries,
                                    " line 10001: 10001 entries (at most 10000)"},
                      FileBoundCase{"SeventeenMebibytes", seventeenMebibytes,
                                    ": 17825792 bytes (at most 16777216)"}),
    itinerix::test::CaseName());

}  // namespace
