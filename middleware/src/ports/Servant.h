// Activation of the layer's servants on its POA (RTC::detail::poa()).
#ifndef RTM_SRC_PORTS_SERVANT_H
#define RTM_SRC_PORTS_SERVANT_H

#include <omniORB4/CORBA.h>

#include <string>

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

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_SERVANT_H
