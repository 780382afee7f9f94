// Puts that no OpenRTM stub would send, made by this process on the InPort
// of a PortPeer process: the claimed octet count of the sample is checked
// against the request before the port takes storage for it, and the
// connector keeps working after each. The generated skeleton answers these
// the same way; what is shown is that the port's own reading of the request
// does too.
#include <gtest/gtest.h>
// clang-format off
#include <omniORB4/CORBA.h>
#include <omniORB4/callDescriptor.h>
// clang-format on

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DataPortPair.h"
#include "InPortCdrAccess.h"
#include "PeerProcess.h"
#include "Samples.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

const char* const kNoUserExceptions[] = {nullptr};

// put(CdrData) with the sequence's length and octets written as given.
class RawPut : public omniCallDescriptor {
 public:
  RawPut(CORBA::ULong claimed, std::vector<unsigned char> octets)
      : omniCallDescriptor(&neverLocal, "put", sizeof "put", 0, kNoUserExceptions, 0, 0),
        m_claimed(claimed),
        m_octets(std::move(octets)) {}

  void marshalArguments(cdrStream& out) override {
    m_claimed >>= out;
    if (!m_octets.empty()) out.put_octet_array(m_octets.data(), static_cast<int>(m_octets.size()));
  }
  void unmarshalReturnedValues(cdrStream& in) override { m_status <<= in; }
  OpenRTM::PortStatus status() const { return m_status; }

 private:
  static void neverLocal(omniCallDescriptor*, omniServant*) { throw CORBA::NO_IMPLEMENT(); }

  CORBA::ULong m_claimed;
  std::vector<unsigned char> m_octets;
  OpenRTM::PortStatus m_status = OpenRTM::UNKNOWN_ERROR;
};

// The most address space the process has held, from the kernel's count.
long vmPeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    long kib = 0;
    if (key == "VmPeak:" && status >> kib) return kib;
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

struct HostilePut {
  const char* name;
  CORBA::ULong claimed;
  std::size_t octets;
  bool marshalError;  // else PORT_ERROR: the octets are no TimedString
};

class HostilePutTest : public ::testing::TestWithParam<HostilePut> {};

TEST_P(HostilePutTest, IsRefusedAndTheConnectorKeepsWorking) {
  porttest::PeerProcess peer(PORT_PEER_EXECUTABLE, testorb::orb());
  porttest::DataPortPair<RTC::TimedString> ports;
  RTC::PortService_var peerIn = peer.port("textIn");
  RTC::PortService_var peerOut = peer.port("textOut");
  RTC::ConnectorProfile there = porttest::profile({ports.out.getPortRef(), peerIn.in()},
                                                  porttest::dataProps("flush", "TimedString"));
  ASSERT_EQ(ports.out.getPortRef()->connect(there), RTC::RTC_OK);
  RTC::ConnectorProfile back = porttest::profile({peerOut.in(), ports.in.getPortRef()},
                                                 porttest::dataProps("flush", "TimedString"));
  ASSERT_EQ(peerOut->connect(back), RTC::RTC_OK);
  OpenRTM::InPortCdr_var cdr = porttest::inPortCdrOf(there);

  const long peakBefore = vmPeakKiB(peer.pid());
  ASSERT_GT(peakBefore, 0);
  const HostilePut& c = GetParam();
  RawPut put(c.claimed, std::vector<unsigned char>(c.octets, 0));
  // A peer that waited for octets that never come must not hang the test.
  omniORB::setClientCallTimeout(cdr.in(), 10000);
  if (c.marshalError) {
    EXPECT_THROW(cdr->_invoke(put), CORBA::MARSHAL);
  } else {
    cdr->_invoke(put);
    EXPECT_EQ(put.status(), OpenRTM::PORT_ERROR);
  }
  EXPECT_LT(vmPeakKiB(peer.pid()) - peakBefore, 64 * 1024) << "storage taken for the claim";

  ASSERT_TRUE(ports.send(samples::timedString(7, "after")));
  ASSERT_TRUE(porttest::eventually([&] { return ports.in.isNew(); }));
  ASSERT_TRUE(ports.in.read());
  EXPECT_TRUE(ports.received == samples::timedString(7, "after"));
  EXPECT_FALSE(ports.in.isNew()) << "the hostile put reached the component";
}

INSTANTIATE_TEST_SUITE_P(
    TwoProcesses, HostilePutTest,
    ::testing::Values(HostilePut{"FourBillionOctetsClaimed", 0xFFFFFFF0u, 16, true},
                      HostilePut{"FourBillionOctetsClaimedInFragments", 0xFFFFFFF0u, 256 * 1024,
                                 true},
                      HostilePut{"OneGibibyteClaimed", 0x40000000u, 16, true},
                      HostilePut{"OneGibibyteClaimedInFragments", 0x40000000u, 256 * 1024, true},
                      HostilePut{"OneOctetMoreThanSent", 17, 16, true},
                      HostilePut{"OctetsThatAreNoSample", 16, 16, false}),
    itinerix::test::CaseName());

}  // namespace
