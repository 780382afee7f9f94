#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "coil/UUID.h"

namespace {

TEST(UUIDTest, HasTheLowercaseVersion4Form) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  for (int i = 0; i < 100; ++i) {
    const std::string uuid = coil::generateUuid();
    EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
  }
}

TEST(UUIDTest, SuccessiveIdsDiffer) {
  std::set<std::string> ids;
  for (int i = 0; i < 1000; ++i) ids.insert(coil::generateUuid());
  EXPECT_EQ(ids.size(), 1000u);
}

}  // namespace
