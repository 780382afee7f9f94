// The ORB's GIOP buffer size of a probe host: the one it logs at start-up,
// and large requests and replies exchanged with this test's ORB, which keeps
// omniORB's own 8192 octets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeFixture.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

struct BufferCase {
  const char* name;
  std::vector<std::string> args;
  const char* logged;
};

class GiopBufferProcessTest : public ProbeFixture,
                              public ::testing::WithParamInterface<BufferCase> {};

TEST_P(GiopBufferProcessTest, HostUsesTheSizeAndExchangesLargeMessages) {
  std::vector<std::string> args = {"-o", "logger.log_level: DEBUG"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  ASSERT_TRUE(start(args));
  EXPECT_TRUE(m_host->waitForError(GetParam().logged)) << m_host->error();
  // About 110 buffers of the smallest size, in the call and in the reply.
  std::string large(900000, 'x');
  for (std::size_t i = 0; i < large.size(); i += 4099) large[i] = static_cast<char>('a' + i % 26);
  setParameter("Label", large);
  EXPECT_EQ(parameter("Label"), large);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GiopBufferProcessTest,
    ::testing::Values(BufferCase{"LayerDefault", {}, "GIOP buffers of 65536 octets"},
                      BufferCase{"OmniOrbsOwn",
                                 {"-o", "corba.giop_buffer_size: 8192"},
                                 "GIOP buffers of 8192 octets"},
                      BufferCase{"NoPowerOfTwo",
                                 {"-o", "corba.giop_buffer_size: 8200"},
                                 "GIOP buffers of 8200 octets"},
                      BufferCase{"Largest",
                                 {"-o", "corba.giop_buffer_size: 16777216"},
                                 "GIOP buffers of 16777216 octets"}),
    itinerix::test::CaseName());

}  // namespace
