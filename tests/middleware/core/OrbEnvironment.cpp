// One ORB per test binary, on the loopback interface. Anys need the ORB's
// type-code machinery, so every test binary of the core starts one.
#include <gtest/gtest.h>
#include <omniORB4/CORBA.h>

#include "common/Orb.h"

namespace {

class OrbEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Every call on a probe host ends: a host that hangs fails the test
    // with TIMEOUT instead of holding it until the runner kills it.
    int argc = 5;
    const char* argv[] = {
        "test",  "-ORBendPoint", "giop:tcp:127.0.0.1:", "-ORBclientCallTimeOutPeriod",
        "20000", nullptr};
    m_orb = CORBA::ORB_init(argc, const_cast<char**>(argv));
    CORBA::Object_var object = m_orb->resolve_initial_references("RootPOA");
    PortableServer::POA_var poa = PortableServer::POA::_narrow(object);
    PortableServer::POAManager_var manager = poa->the_POAManager();
    manager->activate();
    RTC::detail::setOrb(m_orb, poa);
  }
  void TearDown() override {
    RTC::detail::clearOrb();
    m_orb->destroy();
  }

 private:
  CORBA::ORB_var m_orb;
};

const ::testing::Environment* const kOrbEnvironment =
    ::testing::AddGlobalTestEnvironment(new OrbEnvironment);

}  // namespace
