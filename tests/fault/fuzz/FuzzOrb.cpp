#include "FuzzOrb.h"

#include <omniORB4/CORBA.h>

namespace itinerix {
namespace fuzz {
namespace {

CORBA::ORB_var g_orb;

}  // namespace

void startFuzzOrb() {
  if (!CORBA::is_nil(g_orb)) return;
  int argc = 0;
  g_orb = CORBA::ORB_init(argc, nullptr);
}

void stopFuzzOrb() {
  if (CORBA::is_nil(g_orb)) return;
  g_orb->destroy();
  g_orb = CORBA::ORB::_nil();
}

}  // namespace fuzz
}  // namespace itinerix
