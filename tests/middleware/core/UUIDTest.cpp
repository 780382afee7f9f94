/*
 * Checks that ids from coil::generateUuid have the lowercase version 4 form and do not repeat
 * within a thousand calls.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "coil/UUID.h"

namespace {

// 8-4-4-4-12 lowercase hex digits, version 4, RFC 4122 variant.
bool hasUuidForm(const std::string& uuid) {
  if (uuid.size() != 36) return false;
  for (size_t i = 0; i < uuid.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // Refuses a missing dash as well as a misplaced one.
    if (dash != (uuid[i] == '-')) return false;
    if (!dash && std::string("0123456789abcdef").find(uuid[i]) == std::string::npos) return false;
  }
  // Index 14 holds the version digit; index 19 holds the variant, whose top bits 10 allow 8 to b.
  return uuid[14] == '4' && std::string("89ab").find(uuid[19]) != std::string::npos;
}

TEST(UUIDTest, HasTheLowercaseVersion4Form) {
  EXPECT_FALSE(hasUuidForm("8b8e3471-385d-4224-9496-28cd0a80cd1"));
  EXPECT_FALSE(hasUuidForm("8B8E3471-385D-4224-9496-28CD0A80CD15"));
  for (int i = 0; i < 100; ++i) {
    const std::string uuid = coil::generateUuid();
    EXPECT_TRUE(hasUuidForm(uuid)) << uuid;
  }
}

TEST(UUIDTest, SuccessiveIdsDiffer) {
  std::set<std::string> ids;
  for (int i = 0; i < 1000; ++i) ids.insert(coil::generateUuid());
  EXPECT_EQ(ids.size(), 1000u);
}

}  // namespace
