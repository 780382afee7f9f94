/*
 * Puts servants on the middleware's POA and takes them off again, turning CORBA exceptions from
 * either step into a reason string or a log line. An owner that destroys its servant itself uses
 * deactivateOwnedServant, which deactivates first and then polls the reference count.
 */
#include "ports/Servant.h"

#include <chrono>
#include <thread>

#include "common/ExceptionText.h"
#include "common/Orb.h"
#include "rtm/SystemLogger.h"

namespace RTC {
namespace ports {

bool activateServant(PortableServer::ServantBase* servant, ActiveServant& active,
                     std::string& why) {
  PortableServer::POA_ptr poa = detail::poa();
  if (CORBA::is_nil(poa)) {
    why = "the middleware has no POA yet";
    return false;
  }
  try {
    active.id = poa->activate_object(servant);
    active.ref = poa->id_to_reference(active.id.in());
    return true;
  } catch (const CORBA::Exception& e) {
    why = "activation failed: " + RTC::detail::describe(e);
    return false;
  }
}

void deactivateServant(const PortableServer::ObjectId& id, const Logger& rtclog) {
  PortableServer::POA_ptr poa = detail::poa();
  if (CORBA::is_nil(poa)) return;
  try {
    poa->deactivate_object(id);
  } catch (const CORBA::Exception& e) {
    RTC_WARN(("deactivating an object failed: %s", RTC::detail::describe(e).c_str()));
  }
}

void deactivateOwnedServant(PortableServer::ServantBase& servant,
                            const PortableServer::ObjectId& id, CORBA::ULong idleCount,
                            const Logger& rtclog) {
  // Has to come before the wait: while the object is active, the POA keeps its reference and new
  // calls can arrive.
  deactivateServant(id, rtclog);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // With an idleCount of 1, the POA's reference makes the count 2; the loop ends once it is back
  // at 1.
  while (servant._refcount_value() > idleCount) {
    if (std::chrono::steady_clock::now() > deadline) {
      // Its owner must not destroy it now: the manager keeps a component
      // whose ports are not idle in memory.
      RTC_ERROR_STR("a call on a deactivated object is still running after 10 s");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string iorOf(CORBA::Object_ptr ref) {
  // The String_var frees the ORB's string after the return value has copied it.
  CORBA::String_var ior = detail::orb()->object_to_string(ref);
  return ior.in();
}

}  // namespace ports
}  // namespace RTC
