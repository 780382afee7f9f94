// Configuration sets through SDOPackage::Configuration, as rtconf uses them,
// and the moment new values reach the component's variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeFixture.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

using ConfigurationTest = ProbeFixture;

// Ids in the order the servant lists them. The _var frees the returned list at the end of the
// function, so each id is copied into a std::string first.
std::vector<std::string> setIds(SDOPackage::Configuration_ptr config) {
  SDOPackage::ConfigurationSetList_var sets = config->get_configuration_sets();
  std::vector<std::string> ids;
  for (CORBA::ULong i = 0; i < sets->length(); ++i)
    ids.push_back(static_cast<const char*>(sets[i].id));
  return ids;
}

// Builds a set with a single parameter. The value stays an Any, so that a test can also send one
// that is not a string.
SDOPackage::ConfigurationSet oneValueSet(const char* id, const char* name,
                                         const CORBA::Any& value) {
  SDOPackage::ConfigurationSet set;
  // A CORBA string member takes ownership of the char pointer it is assigned, so it must get a
  // duplicate and not the caller's memory.
  set.id = CORBA::string_dup(id);
  set.description = CORBA::string_dup("");
  // The sequence starts empty; element 0 exists only once the length is set.
  set.configuration_data.length(1);
  set.configuration_data[0].name = CORBA::string_dup(name);
  set.configuration_data[0].value = value;
  return set;
}

TEST_F(ConfigurationTest, SetsComeFromTheProfileWithStringValues) {
  ASSERT_TRUE(start());
  SDOPackage::Configuration_var config = m_comp->get_configuration();
  EXPECT_EQ(setIds(config), (std::vector<std::string>{"default", "fast", "__widget__"}));
  EXPECT_EQ(parameter("Speed"), "0.5");
  EXPECT_EQ(parameter("Label"), "none");
  // An empty value differs from a missing one: "HangRef" is there with no text, while "Label" in
  // "fast" reads as "<absent>".
  EXPECT_EQ(parameter("HangRef"), "");
  EXPECT_EQ(parameter("Speed", "fast"), "2.5");
  EXPECT_EQ(parameter("Label", "fast"), "<absent>");
  SDOPackage::ConfigurationSet_var active = config->get_active_configuration_set();
  EXPECT_STREQ(active->id, "default");
}

TEST_F(ConfigurationTest, ChangeReachesTheVariableBetweenTwoCycles) {
  ASSERT_TRUE(start());
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  tick();
  setParameter("Speed", "0.8");
  tick();  // this cycle still runs with the old value; the change lands after it
  tick();
  // The blank after the number ends the match, so that a longer number starting with the same
  // digits would not pass.
  EXPECT_TRUE(m_host->waitForOutput("cycle: 1 Speed=0.5 "));
  EXPECT_TRUE(m_host->waitForOutput("cycle: 2 Speed=0.5 "));
  EXPECT_TRUE(m_host->waitForOutput("cycle: 3 Speed=0.8 "));
}

struct ConversionCase {
  const char* name;
  const char* text;
  const char* printed;  // the cycle line's "Speed=... Label=..." part
};

// Adds the parameter interface to the fixture, because TEST_P needs it and the plain TEST_F tests
// do not.
class ConversionTest : public ProbeFixture, public ::testing::WithParamInterface<ConversionCase> {};

// A change made while inactive is applied at the next activation.
TEST_P(ConversionTest, AppliesTheStandardConversion) {
  ASSERT_TRUE(start());
  // Written before the activation, so the very first cycle has the new value, unlike a write
  // between two cycles of an active component.
  setParameter("Speed", GetParam().text);
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  tick();
  // The closing newline makes the whole rest of the line count, so the label must be exactly the
  // expected one. The output is printed on failure.
  EXPECT_TRUE(m_host->waitForOutput(std::string("cycle: 1 ") + GetParam().printed + "\n"))
      << m_host->output();
}

// A number at the start is enough and what follows it is dropped: "1.5m" gives 1.5 and "0.8 m"
// gives 0.8. With no number at the start, as in "abc" or the empty text, Speed is 0.5. Label stays
// "none" throughout, since only Speed is written.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConversionTest,
    ::testing::Values(ConversionCase{"Plain", "0.8", "Speed=0.8 Label=none"},
                      ConversionCase{"BlankAndUnit", "0.8 m", "Speed=0.8 Label=none"},
                      ConversionCase{"TrailingUnit", "1.5m", "Speed=1.5 Label=none"},
                      ConversionCase{"NotANumberRestoresDefault", "abc", "Speed=0.5 Label=none"},
                      ConversionCase{"EmptyRestoresDefault", "", "Speed=0.5 Label=none"}),
    itinerix::test::CaseName());

// Blanks at both ends survive, whereas the conversion to a number stops at the text after it.
TEST_F(ConfigurationTest, StringParameterTakesTheWholeText) {
  ASSERT_TRUE(start());
  setParameter("Label", " two words ");
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  tick();
  EXPECT_TRUE(m_host->waitForOutput("cycle: 1 Speed=0.5 Label= two words \n")) << m_host->output();
}

TEST_F(ConfigurationTest, ActivatingAnotherSetKeepsWhatItLacks) {
  ASSERT_TRUE(start());
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  // Written while active, so it lands after cycle 1 and is first printed in cycle 2.
  setParameter("Label", "kept");
  tick();
  SDOPackage::Configuration_var config = m_comp->get_configuration();
  // Requested between cycles 1 and 2, so cycle 2 still prints 0.5 and cycle 3 prints 2.5. "fast"
  // has no Label, so that variable keeps the text last applied to it.
  ASSERT_TRUE(config->activate_configuration_set("fast"));
  tick();
  tick();
  EXPECT_TRUE(m_host->waitForOutput("cycle: 2 Speed=0.5 Label=kept\n")) << m_host->output();
  EXPECT_TRUE(m_host->waitForOutput("cycle: 3 Speed=2.5 Label=kept\n")) << m_host->output();
  SDOPackage::ConfigurationSet_var active = config->get_active_configuration_set();
  EXPECT_STREQ(active->id, "fast");
}

TEST_F(ConfigurationTest, WritingAnotherSetLeavesTheActiveSetActiveAndInUse) {
  ASSERT_TRUE(start());
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  SDOPackage::Configuration_var config = m_comp->get_configuration();
  CORBA::Any value;
  // Inserting a character literal makes the Any hold a string, the form in which parameter values
  // are accepted.
  value <<= "1.0";
  ASSERT_TRUE(config->set_configuration_set_values(oneValueSet("fast", "Speed", value)));
  tick();
  SDOPackage::ConfigurationSet_var active = config->get_active_configuration_set();
  EXPECT_STREQ(active->id, "default");
  EXPECT_TRUE(m_host->waitForOutput("cycle: 1 Speed=0.5 ")) << m_host->output();
  // The write is stored in "fast", where 1.0 replaces 2.5, although the running component goes on
  // with "default".
  EXPECT_EQ(parameter("Speed", "fast"), "1.0");
  // A set that did not exist is created, and the active one stays.
  ASSERT_TRUE(config->set_configuration_set_values(oneValueSet("slow", "Speed", value)));
  EXPECT_EQ(parameter("Speed", "slow"), "1.0");
  active = config->get_active_configuration_set();
  EXPECT_STREQ(active->id, "default");
}

TEST_F(ConfigurationTest, WritingTheActiveSetReachesTheVariableWithoutActivation) {
  ASSERT_TRUE(start());
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  tick();
  SDOPackage::Configuration_var config = m_comp->get_configuration();
  CORBA::Any value;
  value <<= "1.0";
  ASSERT_TRUE(config->set_configuration_set_values(oneValueSet("default", "Speed", value)));
  tick();  // the change lands after this cycle
  tick();
  EXPECT_TRUE(m_host->waitForOutput("cycle: 2 Speed=0.5 ")) << m_host->output();
  // The text "1.0" is printed as "1" because the variable is a number and the output shows its
  // value, not the text sent.
  EXPECT_TRUE(m_host->waitForOutput("cycle: 3 Speed=1 ")) << m_host->output();
  SDOPackage::ConfigurationSet_var active = config->get_active_configuration_set();
  EXPECT_STREQ(active->id, "default");
}

TEST_F(ConfigurationTest, RefusesWhatCannotBeDone) {
  ASSERT_TRUE(start());
  SDOPackage::Configuration_var config = m_comp->get_configuration();
  CORBA::Any text;
  text <<= "1";
  CORBA::Any number;
  // Holds the number itself and not a text. It is refused for its type, although the text "1"
  // would convert.
  number <<= CORBA::Long(1);
  EXPECT_THROW(config->activate_configuration_set("__widget__"), SDOPackage::InvalidParameter);
  EXPECT_THROW(config->activate_configuration_set("nope"), SDOPackage::InvalidParameter);
  // An unknown id gives InternalError when a set is read, but InvalidParameter when it is
  // activated or removed.
  EXPECT_THROW(config->get_configuration_set("nope"), SDOPackage::InternalError);
  EXPECT_THROW(config->set_configuration_set_values(oneValueSet("", "Speed", text)),
               SDOPackage::InvalidParameter);
  EXPECT_THROW(config->set_configuration_set_values(oneValueSet("default", "Speed", number)),
               SDOPackage::InvalidParameter);
  // An id already in use is answered with false and not with an exception. A new id goes to the
  // end of the list.
  EXPECT_FALSE(config->add_configuration_set(oneValueSet("fast", "Speed", text)));
  EXPECT_TRUE(config->add_configuration_set(oneValueSet("extra", "Speed", text)));
  EXPECT_EQ(setIds(config), (std::vector<std::string>{"default", "fast", "__widget__", "extra"}));
  EXPECT_TRUE(config->remove_configuration_set("extra"));
  EXPECT_FALSE(config->remove_configuration_set("default"));  // the active set stays
  EXPECT_THROW(config->remove_configuration_set("extra"), SDOPackage::InvalidParameter);
  // None of the refused calls changed the active set's value.
  EXPECT_EQ(parameter("Speed"), "0.5");
}

TEST_F(ConfigurationTest, ActiveSetCanBeChosenInTheConfigurationFile) {
  // Must be written before start(), as the host takes the active set from its configuration when
  // the component is created.
  m_dir.write("rtc.conf", "tests.Probe.configuration.active_config: fast\n");
  ASSERT_TRUE(start());
  SDOPackage::Configuration_var config = m_comp->get_configuration();
  SDOPackage::ConfigurationSet_var active = config->get_active_configuration_set();
  EXPECT_STREQ(active->id, "fast");
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  tick();
  // The first cycle already prints the value of "fast", with no activation call from the test.
  EXPECT_TRUE(m_host->waitForOutput("cycle: 1 Speed=2.5 ")) << m_host->output();
}

}  // namespace
