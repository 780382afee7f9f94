/*
 * Loads the component's static profile, a flat array of alternating keys and values, into
 * coil::Properties and compares names, order and values with a written-out list.
 */
#include <coil/Properties.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "component/ItinerixProfile.h"

namespace itinerix {
namespace {

TEST(ItinerixProfile, HoldsTheSeventeenEntriesInOrderAndEndsAtTheEmptyKey) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"implementation_id", "Itinerix"},
      {"type_name", "Itinerix"},
      {"description", "Planning Global Path"},
      {"version", "1.0.0"},
      {"vendor", "Itinerix project"},
      {"category", "GlobalPlannin"},
      {"activity_type", "PERIODIC"},
      {"kind", "DataFlowComponent"},
      {"max_instance", "0"},
      {"language", "C++"},
      {"lang_type", "compile"},
      {"conf.default.RobotSafetyRadius", "1.0"},
      {"conf.default.RobotVelocity", "0.5"},
      {"conf.default.ConstB", "0.341"},
      {"conf.__widget__.RobotSafetyRadius", "text"},
      {"conf.__widget__.RobotVelocity", "text"},
      {"conf.__widget__.ConstB", "text"},
  };
  // The count is the largest 32-bit int, so the empty key ends the load. 17 pairs fill indices 0
  // to 33, which puts that key at 34.
  coil::Properties profile(itinerix_profile, 2147483647);
  // Fatal, since the loop below indexes the names by position.
  ASSERT_EQ(profile.size(), 17);
  const std::vector<std::string> names = profile.propertyNames();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(names[i], expected[i].first);
    EXPECT_EQ(profile.getProperty(expected[i].first), expected[i].second);
  }
  // The list ends at the first empty key.
  EXPECT_STREQ(itinerix_profile[34], "");
  // "GlobalPlannin" is 13 characters long, and the profile must keep exactly this spelling.
  EXPECT_EQ(std::string(profile.getProperty("category")).size(), 13U);
}

}  // namespace
}  // namespace itinerix
