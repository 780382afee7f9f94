/*
 * Sets up one ORB for the test binary before its tests run and destroys it after them, lending it
 * to the port layer in between.
 */
#include "FaultOrb.h"

#include <gtest/gtest.h>

#include "common/Orb.h"

namespace itinerix::fault {
namespace {

CORBA::ORB_var g_orb;

class FaultOrbEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    const char* options[][2] = {{"endPoint", "giop:tcp:127.0.0.1:"},
                                {"clientCallTimeOutPeriod", "10000"},
                                {"giopMaxMsgSize", "67108864"},
                                {nullptr, nullptr}};
    int argc = 0;
    g_orb = CORBA::ORB_init(argc, nullptr, "omniORB4", options);
    CORBA::Object_var root = g_orb->resolve_initial_references("RootPOA");
    PortableServer::POA_var poa = PortableServer::POA::_narrow(root);
    PortableServer::POAManager_var manager = poa->the_POAManager();
    // A POA manager starts out holding requests; calls to the test's ports are dispatched only
    // from here on.
    manager->activate();
    RTC::detail::setOrb(g_orb, poa);
  }

  void TearDown() override {
    RTC::detail::clearOrb();
    g_orb->destroy();
    g_orb = CORBA::ORB::_nil();
  }
};

testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new FaultOrbEnvironment);

}  // namespace

// Borrowed: the caller must not release it, and it is nil before SetUp and after TearDown.
CORBA::ORB_ptr orb() { return g_orb.in(); }

}  // namespace itinerix::fault
