/*
 * Answers remote calls on the manager object by passing them to the RTC::Manager it refers to, and
 * converts the results to CORBA types. Lists are built in _var holders, which free them if an
 * exception interrupts the work, and are handed to the caller with _retn(). Component lists carry
 * duplicated references, not servant pointers. Operations without an implementation return
 * UNSUPPORTED, an empty list or a nil reference. The servant keeps no state besides the manager
 * reference, so the manager must outlive it.
 */
#include "ManagerServant.h"

#include <rtm/Manager.h>
#include <rtm/NVUtil.h>
#include <rtm/RTObject.h>

#include <string>
#include <vector>

#include "ManagerConfig.h"
#include "TlsSettings.h"

namespace RTC {
namespace core {
namespace {

RTCList* toList(const std::vector<RTObject_impl*>& components) {
  RTCList_var list = new RTCList;
  list->length(static_cast<CORBA::ULong>(components.size()));
  for (CORBA::ULong i = 0; i < list->length(); ++i) {
    // The element takes over the reference assigned to it and releases it with the list, so it
    // needs one of its own.
    list[i] = ::RTC::RTObject::_duplicate(components[i]->getObjRef());
  }
  return list._retn();
}

}  // namespace

ManagerServant::ManagerServant(RTC::Manager& manager) : m_manager(manager) {}

ReturnCode_t ManagerServant::load_module(const char* pathname, const char* initfunc) {
  // Null arguments become empty strings; an empty init function name is also what the start-up
  // passes for preloaded modules.
  return m_manager.load(pathname ? pathname : "", initfunc ? initfunc : "");
}

ReturnCode_t ManagerServant::unload_module(const char*) { return UNSUPPORTED; }

RTM::ModuleProfileList* ManagerServant::get_loadable_modules() {
  // An empty list and not null: the C++ mapping does not allow a null pointer as a returned
  // sequence.
  return new RTM::ModuleProfileList;
}

RTM::ModuleProfileList* ManagerServant::get_loaded_modules() { return new RTM::ModuleProfileList; }

RTM::ModuleProfileList* ManagerServant::get_factory_profiles() {
  const std::vector<coil::Properties> profiles = m_manager.getFactoryProfiles();
  RTM::ModuleProfileList_var list = new RTM::ModuleProfileList;
  // The length is set before the loop, since elements beyond it must not be accessed.
  list->length(static_cast<CORBA::ULong>(profiles.size()));
  for (CORBA::ULong i = 0; i < list->length(); ++i) {
    NVUtil::copyFromProperties(list[i].properties, profiles[i]);
  }
  return list._retn();
}

RTObject_ptr ManagerServant::create_component(const char* module_name) {
  RTObject_impl* comp = m_manager.createComponent(module_name);
  // A failed creation is reported as a nil reference, not as an exception, so callers have to test
  // for it.
  return comp == nullptr ? ::RTC::RTObject::_nil() : ::RTC::RTObject::_duplicate(comp->getObjRef());
}

ReturnCode_t ManagerServant::delete_component(const char* instance_name) {
  RTObject_impl* comp = m_manager.getComponent(instance_name);
  if (comp == nullptr) return BAD_PARAMETER;
  // This only calls exit() on the component. Its memory is freed later by collectDeletions() on
  // the manager's thread, so RTC_OK does not mean that it is gone.
  m_manager.deleteComponent(comp);
  return RTC_OK;
}

RTCList* ManagerServant::get_components() { return toList(m_manager.getComponents()); }

// Through the references: a call in progress keeps a component that exits
// meanwhile from being deleted under it.
ComponentProfileList* ManagerServant::get_component_profiles() {
  RTCList_var components = get_components();
  ComponentProfileList_var list = new ComponentProfileList;
  CORBA::ULong count = 0;
  // Sized for the full number first and cut to count after the loop. With three components of
  // which the second throws, entries 0 and 1 are filled and the length becomes 2.
  list->length(components->length());
  for (CORBA::ULong i = 0; i < components->length(); ++i) {
    try {
      ComponentProfile_var profile = components[i]->get_component_profile();
      // Assigning from in() copies the profile, as the holder frees its own at the end of each
      // pass.
      list[count++] = profile.in();
    } catch (const CORBA::Exception&) {
      // A component that has just exited is left out.
    }
  }
  list->length(count);
  return list._retn();
}

RTCList* ManagerServant::get_components_by_name(const char* name) {
  std::vector<RTObject_impl*> matching;
  for (RTObject_impl* comp : m_manager.getComponents()) {
    // A null name is compared as an empty one; without a match the result is an empty list.
    if (std::string(name ? name : "") == comp->getInstanceName()) matching.push_back(comp);
  }
  return toList(matching);
}

RTM::ManagerProfile* ManagerServant::get_profile() {
  RTM::ManagerProfile_var profile = new RTM::ManagerProfile;
  // Without a "manager" node the profile is returned with no properties.
  if (const coil::Properties* node = m_manager.getConfig().findNode("manager")) {
    NVUtil::copyFromProperties(profile->properties, *node);
  }
  return profile._retn();
}

RTM::NVList* ManagerServant::get_configuration() {
  RTM::NVList_var list = new RTM::NVList;
  // The key's password is this process's alone, whoever asks.
  NVUtil::copyFromProperties(list.inout(), core::withoutSecrets(m_manager.getConfig()));
  return list._retn();
}

// The configuration is read by the manager's threads without a lock; it is
// not changed remotely.
ReturnCode_t ManagerServant::set_configuration(const char*, const char*) { return UNSUPPORTED; }

CORBA::Boolean ManagerServant::is_master() {
  // The same setting decides in startManagerServant() whether the object is bound in the name
  // service.
  return isYes(m_manager.getConfig().getProperty("manager.is_master"));
}

RTM::ManagerList* ManagerServant::get_master_managers() { return new RTM::ManagerList; }
ReturnCode_t ManagerServant::add_master_manager(RTM::Manager_ptr) { return UNSUPPORTED; }
ReturnCode_t ManagerServant::remove_master_manager(RTM::Manager_ptr) { return UNSUPPORTED; }
RTM::ManagerList* ManagerServant::get_slave_managers() { return new RTM::ManagerList; }
ReturnCode_t ManagerServant::add_slave_manager(RTM::Manager_ptr) { return UNSUPPORTED; }
ReturnCode_t ManagerServant::remove_slave_manager(RTM::Manager_ptr) { return UNSUPPORTED; }
ReturnCode_t ManagerServant::fork() { return UNSUPPORTED; }

ReturnCode_t ManagerServant::shutdown() {
  // Not Manager::shutdown(), which would also join() and destroy the ORB from inside one of its
  // own calls.
  m_manager.terminate();
  return RTC_OK;
}

ReturnCode_t ManagerServant::restart() { return UNSUPPORTED; }

CORBA::Object_ptr ManagerServant::get_service(const char*) { return CORBA::Object::_nil(); }

}  // namespace core
}  // namespace RTC
