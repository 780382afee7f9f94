/*
 * Checks how a component argument text is split into an id and settings, how that id selects a
 * factory, and how naming formats are expanded. The text passes through parseComponentArgs()
 * first, and its id part then goes to matchesFactory() with the properties from profile().
 * Refusals are reported by a false result and an error text, not by an exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ComponentArgs.h"
#include "core/NamingManager.h"
#include "support/CaseName.h"
#include "support/DottedKey.h"

namespace {

using itinerix::test::operator<<;

coil::Properties profile() {
  coil::Properties prop;
  prop.setDefault("implementation_id", "Probe");
  prop.setDefault("type_name", "ProbeType");
  prop.setDefault("vendor", "acme");
  prop.setDefault("category", "tests");
  prop.setDefault("version", "1.0.0");
  prop.setDefault("language", "C++");
  return prop;
}

struct ArgsCase {
  const char* name;
  const char* text;
  bool matches;
};

class ComponentArgsTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(ComponentArgsTest, SelectTheFactory) {
  RTC::core::ComponentArgs args;
  std::string error;
  // An assertion, so a text that fails to parse is not mistaken for one that selects no factory.
  ASSERT_TRUE(RTC::core::parseComponentArgs(GetParam().text, args, error)) << error;
  EXPECT_EQ(RTC::core::matchesFactory(args.id, profile()), GetParam().matches);
}

// A plain id is compared with implementation_id, not with the type name ProbeType. In the long
// form the optional language stands between the id and the version, and empty vendor, category or
// version fields accept any value.
INSTANTIATE_TEST_SUITE_P(
    Forms, ComponentArgsTest,
    ::testing::Values(ArgsCase{"ImplementationId", "Probe", true},
                      ArgsCase{"OtherImplementationId", "Other", false},
                      ArgsCase{"LongForm", "RTC:acme:tests:Probe:1.0.0", true},
                      ArgsCase{"LongFormWithLanguage", "RTC:acme:tests:Probe:C++:1.0.0", true},
                      ArgsCase{"LongFormOtherVersion", "RTC:acme:tests:Probe:2.0", false},
                      ArgsCase{"LongFormEmptyFieldsMatchAll", "RTC:::Probe:", true},
                      ArgsCase{"WithSettings", "Probe?instance_name=x", true}),
    itinerix::test::CaseName());

TEST(ComponentArgsParseTest, SettingsFollowTheQuestionMark) {
  RTC::core::ComponentArgs args;
  std::string error;
  ASSERT_TRUE(RTC::core::parseComponentArgs(
      "Probe?instance_name=named&exec_cxt.periodic.rate=5&flag=", args, error));
  EXPECT_EQ(args.settings.getProperty("instance_name"), "named");
  EXPECT_EQ(args.settings.getProperty("exec_cxt.periodic.rate"), "5");
  // getProperty() gives an empty text for a missing key too, so the node itself shows that "flag="
  // was stored.
  EXPECT_NE(args.settings.findNode("flag"), nullptr);
}

// Two cases lie one past their bound: 65 key parts, and 10001 settings because the loop includes
// 10000. The value is twice its bound, 2 << 20 = 2097152 bytes. The trailing "&" of the long list
// does not count as a setting.
TEST(ComponentArgsParseTest, SettingsBeyondTheBoundsAreRefused) {
  std::string many = "Probe?";
  for (int i = 0; i <= 10000; ++i) many += "p" + std::to_string(i) + "=1&";
  const std::pair<std::string, std::string> cases[] = {
      {"Probe?" + itinerix::test::dottedKey(65) + "=1",
       "key \"" + itinerix::test::kShownDottedKey + "\" has 65 parts (at most 64)"},
      {"Probe?v=" + std::string(2 << 20, 'v'),
       "value of \"v\" has 2097152 bytes (at most 1048576)"},
      {many, "10001 settings (at most 10000)"}};
  for (const auto& c : cases) {
    RTC::core::ComponentArgs args;
    std::string error;
    EXPECT_FALSE(RTC::core::parseComponentArgs(c.first, args, error));
    EXPECT_EQ(error, c.second);
  }
}

// In turn: no text, no id before the settings, too few long-form fields, an empty id field, and a
// setting without a key. The id is thus the long-form field that may not be empty here, unlike the
// vendor in "RTC:::Probe:".
TEST(ComponentArgsParseTest, MalformedArgumentsAreRefused) {
  for (const char* text : {"", "?instance_name=x", "RTC:a:b", "RTC:a:b::1.0", "Probe?=x"}) {
    RTC::core::ComponentArgs args;
    std::string error;
    EXPECT_FALSE(RTC::core::parseComponentArgs(text, args, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// Both %t and %m give the type name, %M comes from the manager's properties, and %N yields the 7
// of Probe7. Both bracket styles read the environment. An unknown token such as %x and a lone % at
// the end stay as they are.
TEST(NamingFormatTest, SubstitutesEveryToken) {
  coil::Properties component = profile();
  component.setProperty("instance_name", "Probe7");
  coil::Properties manager;
  manager.setProperty("manager.name", "mgr");
  ::setenv("MWCORE_FORMAT_TEST", "env", 1);
  EXPECT_EQ(RTC::core::formatName(
                "%n|%t|%m|%v|%V|%c|%M|%i|%N|%%|${MWCORE_FORMAT_TEST}|$(MWCORE_FORMAT_TEST)|%x",
                component, manager),
            "Probe7|ProbeType|ProbeType|1.0.0|acme|tests|mgr|Probe|7|%|env|env|%x");
  EXPECT_EQ(RTC::core::formatName("%p", component, manager), std::to_string(::getpid()));
  EXPECT_EQ(RTC::core::formatName("trailing %", component, manager), "trailing %");
}

}  // namespace
