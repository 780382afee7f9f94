// SDOPackage::Configuration of a component: its configuration sets, served
// from the component's ConfigAdmin. Set values travel as string anys.
#ifndef RTM_SRC_CORE_SDOCONFIGURATION_H
#define RTM_SRC_CORE_SDOCONFIGURATION_H

#include <rtm/ConfigAdmin.h>
#include <rtm/idl/SDOPackageSkel.h>

#include <memory>

namespace RTC {
namespace core {

// The servant behind the CORBA interface: the ORB dispatches remote requests to these overrides,
// so they can run on its threads rather than on the component's. It adds no lock of its own around
// the ConfigAdmin.
class SdoConfiguration : public virtual POA_SDOPackage::Configuration {
 public:
  // admin must not be null: the configuration set operations dereference it without a check.
  explicit SdoConfiguration(std::shared_ptr<ConfigAdmin> admin);

  CORBA::Boolean set_device_profile(const SDOPackage::DeviceProfile& dProfile) override;
  CORBA::Boolean add_service_profile(const SDOPackage::ServiceProfile& sProfile) override;
  CORBA::Boolean add_organization(SDOPackage::Organization_ptr organization_object) override;
  CORBA::Boolean remove_service_profile(const char* id) override;
  CORBA::Boolean remove_organization(const char* organization_id) override;
  // Here and below, a returned pointer belongs to the caller, which for a remote request is the
  // skeleton that deletes it after sending the reply.
  SDOPackage::ParameterList* get_configuration_parameters() override;
  SDOPackage::NVList* get_configuration_parameter_values() override;
  CORBA::Any* get_configuration_parameter_value(const char* name) override;
  CORBA::Boolean set_configuration_parameter(const char* name, const CORBA::Any& value) override;
  SDOPackage::ConfigurationSetList* get_configuration_sets() override;
  SDOPackage::ConfigurationSet* get_configuration_set(const char* config_id) override;
  CORBA::Boolean set_configuration_set_values(
      const SDOPackage::ConfigurationSet& configuration_set) override;
  SDOPackage::ConfigurationSet* get_active_configuration_set() override;
  CORBA::Boolean add_configuration_set(
      const SDOPackage::ConfigurationSet& configuration_set) override;
  CORBA::Boolean remove_configuration_set(const char* config_id) override;
  CORBA::Boolean activate_configuration_set(const char* config_id) override;

 private:
  // Shared ownership keeps the ConfigAdmin alive as long as this servant, even if its other owners
  // let go first.
  std::shared_ptr<ConfigAdmin> m_admin;
};

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_SDOCONFIGURATION_H
