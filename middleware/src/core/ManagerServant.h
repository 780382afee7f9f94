// The RTM::Manager object of a manager: what rtshell asks a manager node
// (components, their profiles, profile and configuration) plus creation and
// deletion of components and the shutdown. Master/slave bookkeeping, module
// unloading, fork and restart are not offered (UNSUPPORTED).
#ifndef RTM_SRC_CORE_MANAGERSERVANT_H
#define RTM_SRC_CORE_MANAGERSERVANT_H

#include <rtm/idl/ManagerSkel.h>

namespace RTC {

class Manager;

namespace core {

class ManagerServant : public virtual POA_RTM::Manager {
 public:
  explicit ManagerServant(RTC::Manager& manager);

  ReturnCode_t load_module(const char* pathname, const char* initfunc) override;
  ReturnCode_t unload_module(const char* pathname) override;
  RTM::ModuleProfileList* get_loadable_modules() override;
  RTM::ModuleProfileList* get_loaded_modules() override;
  RTM::ModuleProfileList* get_factory_profiles() override;
  RTObject_ptr create_component(const char* module_name) override;
  ReturnCode_t delete_component(const char* instance_name) override;
  RTCList* get_components() override;
  ComponentProfileList* get_component_profiles() override;
  RTCList* get_components_by_name(const char* name) override;
  RTM::ManagerProfile* get_profile() override;
  RTM::NVList* get_configuration() override;
  ReturnCode_t set_configuration(const char* name, const char* value) override;
  CORBA::Boolean is_master() override;
  RTM::ManagerList* get_master_managers() override;
  ReturnCode_t add_master_manager(RTM::Manager_ptr mgr) override;
  ReturnCode_t remove_master_manager(RTM::Manager_ptr mgr) override;
  RTM::ManagerList* get_slave_managers() override;
  ReturnCode_t add_slave_manager(RTM::Manager_ptr mgr) override;
  ReturnCode_t remove_slave_manager(RTM::Manager_ptr mgr) override;
  ReturnCode_t fork() override;
  ReturnCode_t shutdown() override;
  ReturnCode_t restart() override;
  CORBA::Object_ptr get_service(const char* name) override;

 private:
  RTC::Manager& m_manager;
};

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_MANAGERSERVANT_H
