// Hostile requests of a peer on the network, sent by this test process to a
// running ItinerixComp: connector profiles beyond every bound are refused
// with BAD_PARAMETER, configuration sets beyond them with InvalidParameter,
// and nothing is stored; hostile parameter values within the bounds leave
// the component ACTIVE. After each, the component plans as before.
#include <rtm/NVUtil.h>
#include <rtm/idl/SDOPackageSkel.h>

#include "Fixture.h"
#include "support/CaseName.h"
#include "support/DottedKey.h"
#include "support/StderrCapture.h"

namespace itinerix::fault {
namespace {

using itinerix::test::dottedKey;
using itinerix::test::kShownDottedKey;
using itinerix::test::occurrences;
using itinerix::test::operator<<;

// Appends at the end without looking for the key, so the order of calls is the order in the list
// and a key given twice would be there twice. The old length is the index of the new slot.
void addProperty(SDOPackage::NVList& list, const std::string& key, const std::string& value) {
  const CORBA::ULong length = list.length();
  list.length(length + 1);
  list[length] = NVUtil::newNV(key.c_str(), value.c_str());
}

// A goal connection between the peer's writer and the component's goal
// port, as a connecting tool sends it, before the damage.
RTC::ConnectorProfile goalProfile(RTC::PortService_ptr writer, RTC::PortService_ptr goal) {
  // Valid as it stands, so a refusal comes from the one thing a damage function changes. The four
  // properties below count too: 80000 added ones make the 80004 of the expected log line.
  RTC::ConnectorProfile p;
  p.name = CORBA::string_dup("hostile");
  p.connector_id = CORBA::string_dup("hostile-connector");
  p.ports.length(2);
  // A sequence element releases its reference when the profile is destroyed, while both parameters
  // are only borrowed, hence the duplicates. The damage functions rely on the order: the goal port
  // is at 0, the writer at 1.
  p.ports[0] = RTC::PortService::_duplicate(goal);
  p.ports[1] = RTC::PortService::_duplicate(writer);
  addProperty(p.properties, "dataport.interface_type", "corba_cdr");
  addProperty(p.properties, "dataport.dataflow_type", "push");
  addProperty(p.properties, "dataport.subscription_type", "flush");
  addProperty(p.properties, "dataport.data_type", "TimedPose2DSeq");
  return p;
}

// 300000 parts of one byte and the 299999 dots between them make 599999 bytes. The key also has
// more than 64 parts, but the expected refusal names the bytes, so the length is what must be
// reported.
void deepDottedKey(RTC::ConnectorProfile& p) { addProperty(p.properties, dottedKey(300000), "x"); }
// One part over the limit of 64, yet only 65 + 64 = 129 bytes, far below 4096, so the number of
// parts alone is what gets this key refused.
void manyShortParts(RTC::ConnectorProfile& p) { addProperty(p.properties, dottedKey(65), "x"); }
void eightyThousandProperties(RTC::ConnectorProfile& p) {
  for (int i = 0; i < 80000; ++i) addProperty(p.properties, "p" + std::to_string(i), "x");
}
// 2 << 20 is 2097152 bytes, twice the limit of 1048576. The key is short and the list has five
// entries, so no other bound is touched.
void hugeValue(RTC::ConnectorProfile& p) {
  addProperty(p.properties, "dataport.extra", std::string(2 << 20, 'v'));
}
void hugeName(RTC::ConnectorProfile& p) {
  // The member takes over the copy made by string_dup and frees it later. The std::string lives
  // only to the end of this statement, so its own buffer could not be handed over.
  p.name = CORBA::string_dup(std::string(2 << 20, 'n').c_str());
}
void hugeConnectorId(RTC::ConnectorProfile& p) {
  p.connector_id = CORBA::string_dup(std::string(2 << 20, 'i').c_str());
}
void longPortList(RTC::ConnectorProfile& p) {
  const CORBA::ULong length = 300;
  p.ports.length(length);
  // Starts at 2 to keep the goal port and the writer. The other 298 entries are nil, and the
  // expected refusal is about the count of 300, not about the nil references.
  for (CORBA::ULong i = 2; i < length; ++i) p.ports[i] = RTC::PortService::_nil();
}
// Three ports are well within the limit of 256, so what remains to refuse is the repetition:
// entries 0 and 2 refer to the same goal port.
void duplicatePorts(RTC::ConnectorProfile& p) {
  p.ports.length(3);
  p.ports[2] = RTC::PortService::_duplicate(p.ports[0]);
}

// The damage is applied to a fresh goalProfile inside the test. The refusal leaves out the name of
// the refused call, because the same text is looked for behind both "notify_connect refused: " and
// "connect refused: ".
struct ProfileCase {
  const char* name;
  void (*damage)(RTC::ConnectorProfile&);
  std::string refusal;  // the end of the component's log line
};

class HostileProfile : public ComponentFault, public testing::WithParamInterface<ProfileCase> {};

TEST_P(HostileProfile, IsRefusedAndTheComponentPlansOn) {
  start("serve");
  activate();
  RTC::PortService_ptr goal = m_itinerix->port("goal");
  // Counted before the attempts, since start() has already made the lasting connection to this
  // port. The later check compares with this number instead of zero.
  const CORBA::ULong connectors = connectorCount(goal);
  RTC::ConnectorProfile profile = goalProfile(m_peer->goalOut().getPortRef(), goal);
  GetParam().damage(profile);

  // The profile is an inout argument, so a call may overwrite what it is given. Each call gets its
  // own copy, and the second one sends the same damage as the first.
  RTC::ConnectorProfile notified(profile);
  EXPECT_EQ(goal->notify_connect(notified), RTC::BAD_PARAMETER);
  RTC::ConnectorProfile connected(profile);
  EXPECT_EQ(goal->connect(connected), RTC::BAD_PARAMETER);

  EXPECT_EQ(connectorCount(goal), connectors);
  const std::string log = m_itinerix->process().error();
  // One line from each call: "notify_connect refused: ..." and "connect refused: ...".
  EXPECT_EQ(occurrences(log, "notify_connect refused: " + GetParam().refusal), 1)
      << log.substr(0, 2000);
  // Two, not one: "connect refused: " is also the tail of "notify_connect refused: ", so the
  // search finds the line of either call.
  EXPECT_EQ(occurrences(log, "connect refused: " + GetParam().refusal), 2);
  // No start or goal was sent before, so the first status belongs to this plan. The heading 0.25
  // differs from the default 0.5 of requestPlan() and is found again in the last pose of the path.
  requestPlan(0.25);
  ASSERT_TRUE(m_peer->waitForMessages(1, Seconds(20))) << log.substr(0, 2000);
  EXPECT_EQ(m_peer->messages().back(), "Itinerix:SUCCESS");
  const VEQ::TimedPoseVel2DSeq& path = m_peer->paths().back();
  ASSERT_GT(path.data.length(), 0u);
  EXPECT_EQ(path.data[path.data.length() - 1].pose.heading, 0.25);
  EXPECT_EQ(m_itinerix->state(), RTC::ACTIVE_STATE);
  EXPECT_TRUE(m_itinerix->process().running());
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, HostileProfile,
    testing::Values(
        ProfileCase{"DeepDottedKey", deepDottedKey,
                    "connector profile: key \"" + kShownDottedKey +
                        "\" has "
                        "599999 bytes (at most 4096)"},
        ProfileCase{"SixtyFivePartKey", manyShortParts,
                    "connector profile: key \"" + kShownDottedKey +
                        "\" has "
                        "65 parts (at most 64)"},
        ProfileCase{"EightyThousandProperties", eightyThousandProperties,
                    "connector profile: 80004 properties (at most 10000)"},
        ProfileCase{"HugeValue", hugeValue,
                    "connector profile: value of \"dataport.extra\" has 2097152 bytes (at most "
                    "1048576)"},
        ProfileCase{"HugeName", hugeName,
                    "connector profile: name has 2097152 bytes (at most 1048576)"},
        ProfileCase{"HugeConnectorId", hugeConnectorId,
                    "connector profile: connector_id has 2097152 bytes (at most 1048576)"},
        ProfileCase{"LongPortList", longPortList, "connector profile: 300 ports (at most 256)"},
        ProfileCase{"DuplicatePorts", duplicatePorts,
                    "the connector profile lists a port more than once"}),
    itinerix::test::CaseName());

// The parameters of the default set as a configuration set.
SDOPackage::ConfigurationSet defaultSet(
    const std::vector<std::pair<std::string, std::string>>& values) {
  // Carries the id "default", the set that activeValue() reads back, so values stored from here
  // would be seen there. A case that needs another id replaces it afterwards.
  SDOPackage::ConfigurationSet set;
  set.id = CORBA::string_dup("default");
  set.description = CORBA::string_dup("");
  for (const auto& kv : values) addProperty(set.configuration_data, kv.first, kv.second);
  return set;
}

// Fetches the set from the component at each call, so two calls around a request show whether the
// stored value changed. The _var frees the returned set.
std::string activeValue(SDOPackage::Configuration_ptr config, const char* name) {
  SDOPackage::ConfigurationSet_var set = config->get_configuration_set("default");
  return NVUtil::toString(set->configuration_data, name);
}

struct ConfigurationCase {
  const char* name;
  // A function instead of a finished set: the large sets are built when their test runs, and anew
  // for each of the two calls.
  SDOPackage::ConfigurationSet (*build)();
  std::string reason;  // of the InvalidParameter
};

SDOPackage::ConfigurationSet deepParameter() {
  // The usable RobotVelocity comes first on purpose in effect: if the component stored entries one
  // by one until it met the bad key, activeValue() would then return 0.8.
  return defaultSet({{"RobotVelocity", "0.8"}, {dottedKey(300000), "1"}});
}
SDOPackage::ConfigurationSet eightyThousandParameters() {
  SDOPackage::ConfigurationSet set = defaultSet({{"RobotVelocity", "0.8"}});
  // With RobotVelocity in front this makes 80001 entries. The keys p0 to p79999 are short and
  // differ from each other, so only the count is out of bounds.
  for (int i = 0; i < 80000; ++i) addProperty(set.configuration_data, "p" + std::to_string(i), "1");
  return set;
}
SDOPackage::ConfigurationSet hugeParameterValue() {
  return defaultSet({{"RobotVelocity", "0.8"}, {"ConstB", std::string(2 << 20, '1')}});
}
SDOPackage::ConfigurationSet deepSetId() {
  SDOPackage::ConfigurationSet set = defaultSet({{"RobotVelocity", "0.8"}});
  // Here the parameters are fine and the id is too long. The expected reason still speaks of a
  // key, as the id is held to the same limit of 4096 bytes.
  set.id = CORBA::string_dup(dottedKey(300000).c_str());
  return set;
}

class HostileConfigurationSet : public ComponentFault,
                                public testing::WithParamInterface<ConfigurationCase> {};

TEST_P(HostileConfigurationSet, IsRefusedWithInvalidParameterAndNothingChanges) {
  start("serve");
  activate();
  SDOPackage::Configuration_var config = m_itinerix->rtc()->get_configuration();
  const std::string before = activeValue(config, "RobotVelocity");
  // Stays empty if the call does not throw. ADD_FAILURE does not end the test, so the comparison
  // after the handler fails as well and the checks on the stored values still run.
  std::string reason;
  try {
    config->set_configuration_set_values(GetParam().build());
    ADD_FAILURE() << "set_configuration_set_values accepted the set";
  } catch (const SDOPackage::InvalidParameter& e) {
    reason = e.description.in();
  }
  EXPECT_EQ(reason, GetParam().reason);
  try {
    // The second way to bring in a set must refuse with the same reason.
    config->add_configuration_set(GetParam().build());
    ADD_FAILURE() << "add_configuration_set accepted the set";
  } catch (const SDOPackage::InvalidParameter& e) {
    EXPECT_EQ(std::string(e.description.in()), GetParam().reason);
  }
  EXPECT_EQ(activeValue(config, "RobotVelocity"), before);
  SDOPackage::ConfigurationSetList_var sets = config->get_configuration_sets();
  // Looks through all sets, because an accepted add could have put the parameters under any of
  // them. Only the EightyThousandParameters case sends a "p1"; find_index gives -1 when the name
  // is absent.
  for (CORBA::ULong i = 0; i < sets->length(); ++i)
    EXPECT_EQ(NVUtil::find_index(sets[i].configuration_data, "p1"), -1) << sets[i].id.in();
  requestPlan(0.25);
  ASSERT_TRUE(m_peer->waitForMessages(1, Seconds(20)));
  EXPECT_EQ(m_peer->messages().back(), "Itinerix:SUCCESS");
  EXPECT_EQ(m_itinerix->state(), RTC::ACTIVE_STATE);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, HostileConfigurationSet,
    testing::Values(ConfigurationCase{"DeepParameterName", deepParameter,
                                      "configuration set: key \"" + kShownDottedKey +
                                          "\" has 599999 bytes (at most 4096)"},
                    ConfigurationCase{"EightyThousandParameters", eightyThousandParameters,
                                      "configuration set: 80001 properties (at most 10000)"},
                    ConfigurationCase{
                        "HugeValue", hugeParameterValue,
                        "configuration set: value of \"ConstB\" has 2097152 bytes (at most "
                        "1048576)"},
                    ConfigurationCase{"DeepSetId", deepSetId,
                                      "configuration set: key \"" + kShownDottedKey +
                                          "\" has 599999 bytes (at most 4096)"}),
    itinerix::test::CaseName());

struct ValueCase {
  const char* name;
  const char* parameter;
  const char* value;
};

class HostileParameterValue : public ComponentFault,
                              public testing::WithParamInterface<ValueCase> {};

// Values within the bounds that no parameter can use: the plan still ends
// with a status, and the component stays ACTIVE. Changes reach the component
// on activation, so the values are set while it is inactive.
TEST_P(HostileParameterValue, LeavesTheComponentActiveAndAnswering) {
  start("serve");
  SDOPackage::Configuration_var config = m_itinerix->rtc()->get_configuration();
  // Unlike the oversized sets, this one must be accepted: the value travels as text and is within
  // the size bounds, however useless it is as a number.
  ASSERT_TRUE(
      config->set_configuration_set_values(defaultSet({{GetParam().parameter, GetParam().value}})));
  activate();
  requestPlan(0.25);
  // Only the arrival of a status is required, not its text, since an unusable value may make the
  // plan fail.
  ASSERT_TRUE(m_peer->waitForMessages(1, Seconds(20))) << m_itinerix->process().error();
  EXPECT_EQ(m_itinerix->state(), RTC::ACTIVE_STATE);

  ASSERT_EQ(m_itinerix->ec()->deactivate_component(m_itinerix->rtc()), RTC::RTC_OK);
  // The state is waited for, because the values set next take effect on the following activation
  // and must not be sent to a component that is still active.
  ASSERT_TRUE(m_itinerix->waitForState(RTC::INACTIVE_STATE, Seconds(10)));
  // All three parameters are set, so the one this case spoiled is overwritten whichever it was.
  ASSERT_TRUE(config->set_configuration_set_values(
      defaultSet({{"RobotSafetyRadius", "1.0"}, {"RobotVelocity", "0.5"}, {"ConstB", "0.341"}})));
  activate();
  requestPlan(0.75);
  // The peer keeps the first status, so the second plan is the one that brings the count to 2, and
  // back() is its result.
  ASSERT_TRUE(m_peer->waitForMessages(2, Seconds(20))) << m_itinerix->process().error();
  EXPECT_EQ(m_peer->messages().back(), "Itinerix:SUCCESS") << m_itinerix->process().error();
  EXPECT_EQ(m_itinerix->state(), RTC::ACTIVE_STATE);
  EXPECT_TRUE(m_itinerix->process().running());
}

// The numbers sit at the edges of a double: 4.9e-324 is the smallest positive value,
// 1.7976931348623157e308 the largest finite one, and 1e400 lies beyond the range. "fast" does not
// parse as a number at all.
INSTANTIATE_TEST_SUITE_P(Values, HostileParameterValue,
                         testing::Values(ValueCase{"VelocityNaN", "RobotVelocity", "nan"},
                                         ValueCase{"VelocityZero", "RobotVelocity", "0"},
                                         ValueCase{"VelocityNegative", "RobotVelocity", "-0.5"},
                                         ValueCase{"VelocityDenormal", "RobotVelocity", "4.9e-324"},
                                         ValueCase{"VelocityOverflow", "RobotVelocity", "1e400"},
                                         ValueCase{"RadiusHuge", "RobotSafetyRadius",
                                                   "1.7976931348623157e308"},
                                         ValueCase{"RadiusInfinite", "RobotSafetyRadius", "inf"},
                                         ValueCase{"ConstBHuge", "ConstB", "1e308"},
                                         ValueCase{"ConstBNegative", "ConstB", "-1e308"},
                                         ValueCase{"ConstBNotANumber", "ConstB", "fast"}),
                         itinerix::test::CaseName());

}  // namespace
}  // namespace itinerix::fault
