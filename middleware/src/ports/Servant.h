// Activation of the layer's servants on its POA (RTC::detail::poa()).
#ifndef RTM_SRC_PORTS_SERVANT_H
#define RTM_SRC_PORTS_SERVANT_H

#include <omniORB4/CORBA.h>
#include <rtm/idl/RTCSkel.h>

#include <string>

#include "ports/PortProperties.h"

namespace RTC {
class Logger;

namespace ports {

struct ActiveServant {
  PortableServer::ObjectId_var id;
  CORBA::Object_var ref;
};

// Activates servant; false with the reason when there is no POA or the POA
// refuses. The caller keeps its own reference count on the servant.
bool activateServant(PortableServer::ServantBase* servant, ActiveServant& active, std::string& why);
// Deactivates the object; a failure is logged, never thrown.
void deactivateServant(const PortableServer::ObjectId& id, const Logger& log);
// Deactivates the object of a servant that its owner destroys afterwards,
// and waits (bounded) until calls still in progress on it have finished:
// until the POA has given back its reference and servant's count is back at
// idleCount, the count it had before it was activated.
void deactivateOwnedServant(PortableServer::ServantBase& servant,
                            const PortableServer::ObjectId& id, CORBA::ULong idleCount,
                            const Logger& log);
// The stringified reference, "IOR:...".
std::string iorOf(CORBA::Object_ptr ref);

// Activates the transfer servant of one connector (the POA then holds it;
// the caller's count is dropped either way) and publishes its reference in
// the profile, as a string under iorKey and as an object under refKey. False
// with the reason when it cannot be activated.
template <class I>
bool publishTransfer(PortableServer::ServantBase* servant, ConnectorProfile& profile,
                     const char* iorKey, const char* refKey, PortableServer::ObjectId_var& id,
                     std::string& why) {
  ActiveServant active;
  const bool activated = activateServant(servant, active, why);
  servant->_remove_ref();
  if (!activated) return false;
  id = active.id._retn();
  typename I::_var_type transfer = I::_narrow(active.ref);
  setStringValue(profile.properties, iorKey, iorOf(active.ref).c_str());
  CORBA::Any ref;
  ref <<= transfer.in();
  setValue(profile.properties, refKey, ref);
  return true;
}

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_SERVANT_H
