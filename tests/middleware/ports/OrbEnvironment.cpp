/*
 * Brings up one ORB with an active RootPOA before the tests of the binary run and takes it down
 * after them. orb() and poa() lend out the stored references without duplicating them, so callers
 * must not release them, and both are nil outside that span.
 */
#include "OrbEnvironment.h"

#include <gtest/gtest.h>

#include "common/Orb.h"

namespace testorb {
namespace {

CORBA::ORB_var g_orb;
PortableServer::POA_var g_poa;

class OrbEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    int argc = 3;
    char arg0[] = "test";
    char arg1[] = "-ORBendPoint";
    // With no port after the last colon omniORB picks a free one, so several test binaries can run
    // at once.
    char arg2[] = "giop:tcp:127.0.0.1:";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    g_orb = CORBA::ORB_init(argc, argv);
    CORBA::Object_var root = g_orb->resolve_initial_references("RootPOA");
    g_poa = PortableServer::POA::_narrow(root);
    PortableServer::POAManager_var manager = g_poa->the_POAManager();
    manager->activate();
    RTC::detail::setOrb(g_orb, g_poa);
  }

  void TearDown() override {
    RTC::detail::clearOrb();
    g_poa = PortableServer::POA::_nil();
    g_orb->destroy();
    g_orb = CORBA::ORB::_nil();
  }
};

::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new OrbEnvironment);

}  // namespace

CORBA::ORB_ptr orb() { return g_orb.in(); }
PortableServer::POA_ptr poa() { return g_poa.in(); }

}  // namespace testorb
