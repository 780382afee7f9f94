/*
 * Checks that the local address toward a loopback naming service is loopback, with or without a
 * port, and empty when no host is given.
 */
#include "LocalAddress.h"

#include <gtest/gtest.h>

namespace rtctl {
namespace {

TEST(LocalAddressTest, ALoopbackNamingServiceIsReachedFromLoopback) {
  EXPECT_EQ(localAddressToward("127.0.0.1:2809"), "127.0.0.1");
  EXPECT_EQ(localAddressToward("127.0.0.1"), "127.0.0.1");
}

TEST(LocalAddressTest, NoHostGivesNoAddress) {
  EXPECT_EQ(localAddressToward(""), "");
  EXPECT_EQ(localAddressToward(":2809"), "");
}

}  // namespace
}  // namespace rtctl
