/*
 * Holds one CORBA ORB and POA reference pair for the process in a static slot. A mutex guards the
 * slot, so setOrb and clearOrb change both references together.
 */
#include "Orb.h"

#include <mutex>

namespace RTC {
namespace detail {
namespace {

struct OrbSlot {
  std::mutex mutex;
  CORBA::ORB_var orb;
  PortableServer::POA_var poa;
};

OrbSlot& slot() {
  static OrbSlot s;
  return s;
}

}  // namespace

void setOrb(CORBA::ORB_ptr orb, PortableServer::POA_ptr poa) {
  OrbSlot& s = slot();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The _var members release what they hold when reassigned, so each needs a reference of its own.
  s.orb = CORBA::ORB::_duplicate(orb);
  s.poa = PortableServer::POA::_duplicate(poa);
}

void clearOrb() {
  OrbSlot& s = slot();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.orb = CORBA::ORB::_nil();
  s.poa = PortableServer::POA::_nil();
}

CORBA::ORB_ptr orb() {
  OrbSlot& s = slot();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.orb.in();
}

PortableServer::POA_ptr poa() {
  OrbSlot& s = slot();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.poa.in();
}

}  // namespace detail
}  // namespace RTC
