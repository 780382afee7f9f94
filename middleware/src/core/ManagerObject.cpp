// The manager's own CORBA object and, for a master, its names.
#include <coil/stringutil.h>

#include "ManagerConfig.h"
#include "ManagerImpl.h"
#include "ManagerServant.h"
#include "NamingManager.h"
#include "common/ExceptionText.h"
#include "rtm/Manager.h"

namespace RTC {

// The manager object answers at corbaloc::<host>:<port>/manager; a master
// is also bound in the name service under manager.naming_formats.
void Manager::Impl::startManagerServant() {
  // Without this setting there are no names either, even for a master.
  if (!core::isYes(config.getProperty("manager.corba_servant"))) return;
  try {
    // omniORB's INS POA uses the object id itself as the corbaloc key, which is why the id
    // "manager" gives the address ending in /manager. Its POA manager has to be activated before
    // requests are served.
    CORBA::Object_var object = orb->resolve_initial_references("omniINSPOA");
    insPoa = PortableServer::POA::_narrow(object);
    PortableServer::POAManager_var insManager = insPoa->the_POAManager();
    insManager->activate();
    managerServantId = PortableServer::string_to_ObjectId("manager");
    auto* servant = new core::ManagerServant(*manager);  // owned by the POA from here on
    insPoa->activate_object_with_id(managerServantId, servant);
    // Drops the creator's reference; the POA holds its own and lets go of the servant after
    // deactivation.
    servant->_remove_ref();
    // Set only after every step succeeded, so that stopManagerServant() does not deactivate an
    // object that was never activated.
    managerServantActive = true;
  } catch (...) {
    RTC_ERROR(("the manager object could not be activated: %s",
               detail::describeCurrentException().c_str()));
    return;
  }
  if (!core::isYes(config.getProperty("manager.is_master"))) return;
  // Supplies the manager's instance name to formatName() in the place of a component's profile.
  coil::Properties identity;
  identity.setProperty("instance_name", config.getProperty("manager.instance_name"));
  CORBA::Object_var ref = insPoa->id_to_reference(managerServantId);
  for (const std::string& format :
       coil::split(config.getProperty("manager.naming_formats"), ",", true)) {
    managerNames.push_back(core::formatName(format, identity, config));
    naming->bindObject(managerNames.back(), ref);
  }
}

// Names are unbound first, so that they do not lead clients to a deactivated object. Clearing the
// list and the flag makes a second call do nothing.
void Manager::Impl::stopManagerServant() {
  for (const std::string& name : managerNames) naming->unbindObject(name);
  managerNames.clear();
  if (!managerServantActive) return;
  managerServantActive = false;
  try {
    insPoa->deactivate_object(managerServantId);
  } catch (...) {
    RTC_WARN(
        ("deactivating the manager object failed: %s", detail::describeCurrentException().c_str()));
  }
}

}  // namespace RTC
