/*
 * Drives RTC::ConfigAdmin directly, with no component or remote call in between. Tests load a
 * small tree of sets, bind local variables to parameter names and then watch those variables.
 * Binding converts at once, while a later write or activation only stores text and marks the admin
 * changed. The variable follows at the next update(), so the order of write, check and update()
 * carries the meaning of each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "rtm/ConfigAdmin.h"

namespace {

// Holds three sets: "default" with both parameters, "fast" without a name, and "__widget__", which
// exists as a set but is refused for activation.
coil::Properties confSets() {
  coil::Properties conf("conf");
  conf.setDefault("default.speed", "0.5");
  conf.setDefault("default.name", "none");
  conf.setDefault("fast.speed", "2.5");
  conf.setDefault("__widget__.speed", "text");
  return conf;
}

coil::Properties oneValueSet(const char* id, const char* name, const char* value) {
  coil::Properties set(id);
  set.setProperty(name, value);
  return set;
}

// Counts conversions, so that skipped updates show.
int g_conversions = 0;
// Passed to bindParameter in place of the standard conversion. It counts failed conversions too,
// since the counter moves before the text is read.
bool countingToDouble(double& value, const char* text) {
  ++g_conversions;
  return coil::stringTo(value, text);
}

TEST(ConfigAdminTest, BindingConvertsTheDefaultThenTheActiveValue) {
  RTC::ConfigAdmin admin;
  admin.setConfigurationSets(confSets(), "default");
  // Starts at -1.0, which is neither the default 0.1 nor the set's 0.5, so a variable left
  // untouched would show.
  double speed = -1.0;
  double unset = -1.0;
  EXPECT_TRUE(admin.bindParameter("speed", speed, "0.1"));
  EXPECT_EQ(speed, 0.5);  // the active set's value, not the binding's default
  EXPECT_TRUE(admin.bindParameter("unset", unset, "0.1"));
  EXPECT_EQ(unset, 0.1);
}

TEST(ConfigAdminTest, BindingDeclinesWhatItCannotUse) {
  RTC::ConfigAdmin admin;
  double value = -1.0;
  double other = -1.0;
  EXPECT_FALSE(admin.bindParameter(nullptr, value, "1"));
  EXPECT_FALSE(admin.bindParameter("x", value, nullptr));
  // A default that does not convert refuses the whole binding and leaves no name behind, which is
  // why "x" can still be bound below.
  EXPECT_FALSE(admin.bindParameter("x", value, "abc"));
  EXPECT_FALSE(admin.isExist("x"));
  EXPECT_TRUE(admin.bindParameter("x", value, "1"));
  EXPECT_FALSE(admin.bindParameter("x", other, "2"));
  EXPECT_EQ(other, -1.0);
}

TEST(ConfigAdminTest, UpdateAppliesOnlyAfterAChange) {
  RTC::ConfigAdmin admin;
  admin.setConfigurationSets(confSets(), "default");
  double speed = 0.0;
  ASSERT_TRUE(admin.bindParameter("speed", speed, "0.1"));
  // Settles the state left by loading and binding, so that the change seen below can only come
  // from the write.
  admin.update();
  EXPECT_FALSE(admin.isChanged());
  ASSERT_TRUE(admin.setConfigurationSetValues(oneValueSet("default", "speed", "0.8")));
  EXPECT_TRUE(admin.isChanged());
  EXPECT_EQ(speed, 0.5);  // not before the update point
  admin.update();
  EXPECT_EQ(speed, 0.8);
  EXPECT_FALSE(admin.isChanged());
}

TEST(ConfigAdminTest, WritingAnotherSetLeavesTheActiveOneActive) {
  RTC::ConfigAdmin admin;
  admin.setConfigurationSets(confSets(), "default");
  double speed = 0.0;
  ASSERT_TRUE(admin.bindParameter("speed", speed, "0.1"));
  ASSERT_TRUE(admin.setConfigurationSetValues(oneValueSet("fast", "speed", "3.5")));
  ASSERT_TRUE(admin.setConfigurationSetValues(oneValueSet("slow", "speed", "0.2")));
  admin.update();
  EXPECT_TRUE(admin.haveConfig("slow"));  // created by the write
  EXPECT_TRUE(admin.isActive());
  EXPECT_EQ(admin.getActiveId(), "default");
  EXPECT_EQ(admin.getActiveConfigurationSet().getProperty("speed"), "0.5");
  EXPECT_EQ(speed, 0.5);
  // The 3.5 read after this shows that the earlier write replaced the 2.5 of "fast" while that set
  // was inactive.
  ASSERT_TRUE(admin.activateConfigurationSet("fast"));
  admin.update();
  EXPECT_EQ(speed, 3.5);
}

TEST(ConfigAdminTest, FailedConversionRestoresTheDefault) {
  RTC::ConfigAdmin admin;
  admin.setConfigurationSets(confSets(), "default");
  double speed = 0.0;
  ASSERT_TRUE(admin.bindParameter("speed", speed, "0.1"));
  // "fast" is a text that is no number here, not a set id. The variable falls back to the
  // binding's 0.1 and does not keep 0.5.
  admin.setConfigurationSetValues(oneValueSet("default", "speed", "fast"));
  admin.update();
  EXPECT_EQ(speed, 0.1);
}

TEST(ConfigAdminTest, SameTextIsNotConvertedAgain) {
  RTC::ConfigAdmin admin;
  admin.setConfigurationSets(confSets(), "default");
  double speed = 0.0;
  // The counter is global and outlives a test, so it is reset before the binding that is to be
  // counted.
  g_conversions = 0;
  ASSERT_TRUE(admin.bindParameter("speed", speed, "0.1", countingToDouble));
  EXPECT_EQ(g_conversions, 2);  // the default, then the active value
  // Activating the same set leaves the text "0.5" as it was, so the count stays at 2. The "2.5" of
  // "fast" differs and makes it 3.
  admin.activateConfigurationSet("default");
  admin.update();
  EXPECT_EQ(g_conversions, 2);
  admin.activateConfigurationSet("fast");
  admin.update();
  EXPECT_EQ(g_conversions, 3);
  EXPECT_EQ(speed, 2.5);
}

TEST(ConfigAdminTest, SetOperations) {
  RTC::ConfigAdmin admin;
  admin.setConfigurationSets(confSets(), "default");
  EXPECT_TRUE(admin.haveConfig("fast"));
  EXPECT_FALSE(admin.haveConfig("slow"));
  EXPECT_FALSE(admin.activateConfigurationSet("slow"));
  EXPECT_FALSE(admin.activateConfigurationSet("__widget__"));
  EXPECT_EQ(admin.getActiveId(), "default");
  EXPECT_FALSE(admin.addConfigurationSet(oneValueSet("fast", "speed", "3")));
  EXPECT_TRUE(admin.addConfigurationSet(oneValueSet("slow", "speed", "0.1")));
  EXPECT_EQ(admin.getConfigurationSet("slow").getProperty("speed"), "0.1");
  EXPECT_FALSE(admin.removeConfigurationSet("default"));
  EXPECT_TRUE(admin.removeConfigurationSet("slow"));
  EXPECT_FALSE(admin.removeConfigurationSet("slow"));
  EXPECT_FALSE(admin.setConfigurationSetValues(oneValueSet("", "speed", "1")));
  // "slow" was added and removed again and the refused calls added nothing, so "default", "fast"
  // and "__widget__" remain.
  EXPECT_EQ(admin.getConfigurationSets().getLeaf().size(), 3u);
}

TEST(ConfigAdminTest, DefaultSetAlwaysExists) {
  RTC::ConfigAdmin admin;
  admin.setConfigurationSets(coil::Properties("conf"), "");
  EXPECT_TRUE(admin.haveConfig("default"));
  EXPECT_EQ(admin.getActiveId(), "default");
  EXPECT_TRUE(admin.isActive());
}

}  // namespace
