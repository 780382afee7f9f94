// activateManager(): the POA, the manager object, preloaded modules, then
// the components to create, connect and activate at start-up.
#include <coil/stringutil.h>
#include <rtm/CORBA_RTCUtil.h>
#include <rtm/NVUtil.h>

#include <mutex>

#include "ManagerImpl.h"
#include "Preconnect.h"
#include "RtcNameAddress.h"
#include "common/ExceptionText.h"
#include "ports/ReturnCodeText.h"
#include "rtm/Manager.h"

namespace RTC {

// Returns nil when there is no such port. error then holds a reason only if an rtcname address was
// at fault; it is cleared first so that a missing local component leaves it empty. A reference
// returned belongs to the caller.
PortService_ptr Manager::Impl::portAtStartup(const std::string& name, std::string& error) {
  error.clear();
  if (core::isRtcNameAddress(name)) {
    core::RtcNameAddress address;
    if (!core::parseRtcNameAddress(name, address, error)) return PortService::_nil();
    return core::resolveRtcNamePort(orb, address, kNamingCallTimeoutMs, error);
  }
  // "Sink0.in" looks up component "Sink0", and the port is then searched by the whole name. A name
  // without a dot is taken whole as the component's name.
  RTObject_impl* comp = manager->getComponent(name.substr(0, name.find('.')).c_str());
  if (comp == nullptr) return PortService::_nil();
  return CORBA_RTCUtil::get_port_by_name(comp->getObjRef(), name);
}

// Handles one preconnect entry: parse it, find both ports, then connect. Failures reported by
// these steps are logged and end this entry only, so the remaining entries still get their turn.
void Manager::Impl::connectAtStartup(const std::string& entry) {
  core::Preconnection connection;
  std::string error;
  if (!core::parsePreconnection(entry, connection, error)) {
    RTC_WARN(("manager.components.preconnect: %s", error.c_str()));
    return;
  }
  // The _var elements release the port references on each way out.
  RTC::PortService_var ports[2];
  const std::string* names[2] = {&connection.from, &connection.to};
  for (int i = 0; i < 2; ++i) {
    ports[i] = portAtStartup(*names[i], error);
    if (CORBA::is_nil(ports[i])) {
      RTC_WARN(("manager.components.preconnect: no port %s%s", names[i]->c_str(),
                error.empty() ? "" : (": " + error).c_str()));
      return;
    }
  }
  coil::Properties& prop = connection.properties;
  // An entry that names no data type gets the one in the first port's profile; a type given in the
  // entry is kept.
  if (prop.getProperty("dataport.data_type").empty()) {
    RTC::PortProfile_var profile = ports[0]->get_port_profile();
    prop.setProperty("dataport.data_type",
                     NVUtil::toString(profile->properties, "dataport.data_type"));
  }
  // The connector is named after both ends: "Source0.out" and "Sink0.in" give
  // "Source0.out_Sink0.in".
  const ReturnCode_t result =
      CORBA_RTCUtil::connect(connection.from + "_" + connection.to, prop, ports[0], ports[1]);
  if (result != RTC_OK) {
    RTC_WARN(("manager.components.preconnect: connecting %s to %s gave %s", connection.from.c_str(),
              connection.to.c_str(), ports::toString(result)));
  }
}

void Manager::Impl::activateAtStartup(const std::string& instanceName) {
  RTObject_impl* comp = manager->getComponent(instanceName.c_str());
  if (comp == nullptr) {
    RTC_WARN(("manager.components.preactivation: no component \"%s\"", instanceName.c_str()));
    return;
  }
  // Only the context with id 0 is used; a component without it is skipped silently.
  ExecutionContext_ptr ec = comp->getExecutionContext(0);
  if (CORBA::is_nil(ec)) return;
  // The calls on the context can throw. Catching here keeps one component's failure from ending
  // the activation of those after it.
  try {
    const ReturnCode_t result = ec->activate_component(comp->getObjRef());
    if (result != RTC_OK) {
      // The component's own messages, before this line, say why its activation failed.
      const bool failed = ec->get_component_state(comp->getObjRef()) == ERROR_STATE;
      RTC_WARN(("manager.components.preactivation: activating %s gave %s%s", instanceName.c_str(),
                ports::toString(result),
                failed ? " (its onActivated failed; it is in the Error state)" : ""));
    }
  } catch (...) {
    RTC_WARN(("manager.components.preactivation: activating %s failed: %s", instanceName.c_str(),
              detail::describeCurrentException().c_str()));
  }
}

// Wraps activateOnce() in the activating flag. shutdownSequence() waits up to 5000 ms for the flag
// to clear before it lists the components to stop, so that one created late in the start-up is not
// missed. The mutex is free during the start-up itself, which needs the state it guards.
bool Manager::activateManager() {
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->activating = true;
  }
  const bool result = activateOnce();
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->activating = false;
  m_impl->activated.notify_all();
  return result;
}

// Runs the steps in an order in which each finds what the earlier ones made: connections look up
// created components, and activation comes after connecting. Only a failed POA manager activation
// gives false; later failures are logged and the start-up goes on.
bool Manager::activateOnce() {
  Logger& rtclog = m_impl->rtclog;
  try {
    // Comes first because requests to the POA's objects are not served until its manager is
    // active.
    m_impl->poaManager->activate();
  } catch (...) {
    RTC_ERROR(("POA manager activation failed: %s", detail::describeCurrentException().c_str()));
    return false;
  }
  m_impl->startManagerServant();
  const coil::Properties& config = m_impl->config;
  // Both keys are honoured, with the entries of manager.modules.preload loaded first. A module
  // listed under both is passed to load() twice.
  coil::vstring modules = coil::split(config.getProperty("manager.modules.preload"), ",", true);
  for (const std::string& module :
       coil::split(config.getProperty("manager.preload.modules"), ",", true)) {
    modules.push_back(module);
  }
  for (const std::string& module : modules) load(module, "");
  if (m_impl->initProc != nullptr) {
    // The procedure is supplied from outside, so whatever it throws is caught here and the
    // components below are still created.
    try {
      m_impl->initProc(this);
    } catch (...) {
      RTC_ERROR(("the module-init procedure threw %s", detail::describeCurrentException().c_str()));
    }
  }
  for (const std::string& args :
       coil::split(config.getProperty("manager.components.precreate"), ",", true)) {
    if (createComponent(args.c_str()) == nullptr) {
      RTC_ERROR(("manager.components.precreate: \"%s\" was not created", args.c_str()));
    }
  }
  for (const std::string& entry :
       coil::split(config.getProperty("manager.components.preconnect"), ",", true)) {
    m_impl->connectAtStartup(entry);
  }
  for (const std::string& name :
       coil::split(config.getProperty("manager.components.preactivation"), ",", true)) {
    m_impl->activateAtStartup(name);
  }
  // True even when modules, components or connections failed; the log tells which.
  return true;
}

}  // namespace RTC
