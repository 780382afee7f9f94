// What a tool sees of a hosted Itinerix: its profile, its ports and its
// configuration.
#include <gtest/gtest.h>
#include <rtm/NVUtil.h>

#include <string>

#include "ItinerixFixture.h"
#include "ToolCalls.h"

namespace itinerix::test {
namespace {

using ItinerixToolView = ItinerixFixture;

TEST_F(ItinerixToolView, DescribesTheComponent) {
  const RTC::ComponentProfile_var profile = itinerix()->get_component_profile();
  // rfind() from position 0 can match only at the start, so this is a prefix test; the rest of the
  // instance name is left open.
  EXPECT_EQ(std::string(profile->instance_name).rfind("Itinerix", 0), 0U);
  EXPECT_STREQ(profile->type_name, "Itinerix");
  EXPECT_STREQ(profile->description, "Planning Global Path");
  EXPECT_STREQ(profile->version, "1.0.0");
  EXPECT_STREQ(profile->vendor, "Itinerix project");
  EXPECT_STREQ(profile->category, "GlobalPlannin");
}

TEST_F(ItinerixToolView, AdvertisesFourDataPortsAndTheServicePort) {
  const RTC::ComponentProfile_var profile = itinerix()->get_component_profile();
  // Port names carry the instance name: an instance called Itinerix0 would have Itinerix0.start as
  // its first port.
  const std::string prefix = std::string(profile->instance_name) + ".";
  const struct {
    const char* name;
    const char* portType;
    const char* dataType;
  } expected[] = {
      {"start", "DataInPort", "TimedPose2D"},       {"goal", "DataInPort", "TimedPose2DSeq"},
      {"path", "DataOutPort", "TimedPoseVel2DSeq"}, {"message", "DataOutPort", "TimedString"},
      {"AreaInfoService", "CorbaPort", nullptr},
  };
  const RTC::PortProfileList& ports = profile->port_profiles;
  // Fatal, because the loop indexes expected by port number and ports[4] is read after it.
  ASSERT_EQ(ports.length(), 5U);
  for (CORBA::ULong i = 0; i < ports.length(); ++i) {
    EXPECT_EQ(std::string(ports[i].name), prefix + expected[i].name);
    EXPECT_EQ(NVUtil::toString(ports[i].properties, "port.port_type"), expected[i].portType);
    // A null dataType marks the service port, which has no data type and is the one port with an
    // interface.
    if (expected[i].dataType != nullptr) {
      EXPECT_EQ(NVUtil::toString(ports[i].properties, "dataport.data_type"), expected[i].dataType);
      EXPECT_EQ(ports[i].interfaces.length(), 0U);
    }
  }
  // Index 4 is AreaInfoService; the loop has already checked the port order.
  const RTC::PortInterfaceProfileList& interfaces = ports[4].interfaces;
  ASSERT_EQ(interfaces.length(), 1U);
  EXPECT_STREQ(interfaces[0].instance_name, "AreaInfoService");
  EXPECT_STREQ(interfaces[0].type_name, "ZUV::AreaInfoService");
  // REQUIRED means that Itinerix calls this service and another component provides it, which is
  // why the fixture treats this port as the consumer.
  EXPECT_EQ(interfaces[0].polarity, RTC::REQUIRED);
}

TEST_F(ItinerixToolView, OffersTheThreeParametersWithTheirDefaults) {
  const struct {
    const char* name;
    const char* value;
  } expected[] = {{"RobotSafetyRadius", "1.0"}, {"RobotVelocity", "0.5"}, {"ConstB", "0.341"}};
  // Each parameter appears in two sets: "default" holds its value, "__widget__" the kind of input
  // field a tool shows for it.
  for (const auto& parameter : expected) {
    EXPECT_EQ(parameterValue(itinerix(), "default", parameter.name), parameter.value);
    EXPECT_EQ(parameterValue(itinerix(), "__widget__", parameter.name), "text");
  }
  const SDOPackage::Configuration_var configuration = itinerix()->get_configuration();
  const SDOPackage::ConfigurationSet_var active = configuration->get_active_configuration_set();
  EXPECT_STREQ(active->id, "default");
  // The active set holds the three parameters and nothing else, so a new parameter must be added
  // to the table above and counted here.
  EXPECT_EQ(active->configuration_data.length(), 3U);
}

}  // namespace
}  // namespace itinerix::test
