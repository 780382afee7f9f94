/*
 * Keeps one ORB for the process; a repeated start or stop does nothing, and stopping clears the
 * reference so that a later start initialises again.
 */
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
  const char* options[][2] = {{"traceLevel", "0"}, {nullptr, nullptr}};
  g_orb = CORBA::ORB_init(argc, nullptr, "", options);
}

void stopFuzzOrb() {
  if (CORBA::is_nil(g_orb)) return;
  g_orb->destroy();
  g_orb = CORBA::ORB::_nil();
}

}  // namespace fuzz
}  // namespace itinerix
