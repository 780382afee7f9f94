/*
 * Translates between the two forms of a configuration set: coil::Properties, which the ConfigAdmin
 * keeps, and SDOPackage::ConfigurationSet, which callers see. Reads leave through
 * toConfigurationSet. The two operations that store a set enter through toProperties, which checks
 * and converts the whole set before the ConfigAdmin is called, so a refused set changes nothing
 * there. The profile, organisation and parameter operations give fixed answers and touch no state.
 */
#include "SdoConfiguration.h"

#include <rtm/NVUtil.h>

#include <string>

#include "common/InputLimits.h"

namespace RTC {
namespace core {
namespace {

// The node's own name becomes the set's id, as toProperties turns the id back into the name. The
// string members take ownership of what they are assigned, hence the duplicates. The description
// is always sent empty.
SDOPackage::ConfigurationSet toConfigurationSet(const coil::Properties& set) {
  SDOPackage::ConfigurationSet result;
  result.id = CORBA::string_dup(set.getName());
  result.description = CORBA::string_dup("");
  NVUtil::copyFromProperties(result.configuration_data, set);
  return result;
}

// Refused as a whole before anything is stored.
void checkBounds(const SDOPackage::ConfigurationSet& set) {
  // An empty result means no problem. The id is examined first, so when both the id and the values
  // are out of bounds the caller hears about the id.
  std::string problem = RTC::detail::keyProblem(static_cast<const char*>(set.id));
  if (problem.empty()) problem = RTC::detail::nvListProblem(set.configuration_data);
  if (!problem.empty())
    throw SDOPackage::InvalidParameter(("configuration set: " + problem).c_str());
}

// The set as properties named after its id. Values must be strings: that is
// what every tool sends and what the set holds.
coil::Properties toProperties(const SDOPackage::ConfigurationSet& set) {
  checkBounds(set);
  coil::Properties result(static_cast<const char*>(set.id));
  for (CORBA::ULong i = 0; i < set.configuration_data.length(); ++i) {
    const char* value = nullptr;
    // The extraction yields a pointer into the any, which keeps ownership, so it must not be freed
    // here. It fails for any other type: the string "5" passes, a CORBA long 5 throws. The throw
    // abandons the local result, so earlier values of the same set are not stored either.
    if (!(set.configuration_data[i].value >>= value)) {
      throw SDOPackage::InvalidParameter((std::string("value of \"") +
                                          static_cast<const char*>(set.configuration_data[i].name) +
                                          "\" is not a string")
                                             .c_str());
    }
    result.setProperty(static_cast<const char*>(set.configuration_data[i].name), value);
  }
  return result;
}

}  // namespace

SdoConfiguration::SdoConfiguration(std::shared_ptr<ConfigAdmin> admin)
    : m_admin(std::move(admin)) {}

// Device, service and organisation settings are not kept by this layer.
CORBA::Boolean SdoConfiguration::set_device_profile(const SDOPackage::DeviceProfile&) {
  return true;
}
CORBA::Boolean SdoConfiguration::add_service_profile(const SDOPackage::ServiceProfile&) {
  return true;
}
CORBA::Boolean SdoConfiguration::add_organization(SDOPackage::Organization_ptr) { return true; }
CORBA::Boolean SdoConfiguration::remove_service_profile(const char*) { return true; }
CORBA::Boolean SdoConfiguration::remove_organization(const char*) { return true; }

// Tools do not rely on the parameter operations; they answer as the
// reference implementation's stubs do.
SDOPackage::ParameterList* SdoConfiguration::get_configuration_parameters() {
  // The C++ mapping does not allow a null pointer as a returned sequence or any, so "nothing" is
  // an empty object.
  return new SDOPackage::ParameterList;
}
SDOPackage::NVList* SdoConfiguration::get_configuration_parameter_values() {
  return new SDOPackage::NVList;
}
CORBA::Any* SdoConfiguration::get_configuration_parameter_value(const char*) {
  return new CORBA::Any;
}
CORBA::Boolean SdoConfiguration::set_configuration_parameter(const char*, const CORBA::Any&) {
  return true;
}

SDOPackage::ConfigurationSetList* SdoConfiguration::get_configuration_sets() {
  // The local copy keeps the leaf count and the leaf pointers consistent for the whole loop; the
  // pointers belong to it and must not outlive it.
  const coil::Properties sets = m_admin->getConfigurationSets();
  // The _var frees the half-filled list if a conversion throws; _retn() at the end hands it to the
  // caller.
  SDOPackage::ConfigurationSetList_var result = new SDOPackage::ConfigurationSetList;
  // The length has to be set before the loop, since a sequence may only be indexed below its
  // length. With no sets the list is returned empty.
  result->length(static_cast<CORBA::ULong>(sets.getLeaf().size()));
  for (CORBA::ULong i = 0; i < result->length(); ++i)
    result[i] = toConfigurationSet(*sets.getLeaf()[i]);
  return result._retn();
}

SDOPackage::ConfigurationSet* SdoConfiguration::get_configuration_set(const char* config_id) {
  // An unknown id raises InternalError here but InvalidParameter in remove_configuration_set, so
  // callers have to expect both.
  if (config_id == nullptr || !m_admin->haveConfig(config_id)) {
    throw SDOPackage::InternalError("no such configuration set");
  }
  return new SDOPackage::ConfigurationSet(
      toConfigurationSet(m_admin->getConfigurationSet(config_id)));
}

CORBA::Boolean SdoConfiguration::set_configuration_set_values(
    const SDOPackage::ConfigurationSet& configuration_set) {
  if (std::string(configuration_set.id).empty())
    throw SDOPackage::InvalidParameter("empty configuration set id");
  // Bad input is reported by exception, while a refusal by the ConfigAdmin comes back as the
  // returned false.
  return m_admin->setConfigurationSetValues(toProperties(configuration_set));
}

SDOPackage::ConfigurationSet* SdoConfiguration::get_active_configuration_set() {
  return new SDOPackage::ConfigurationSet(toConfigurationSet(m_admin->getActiveConfigurationSet()));
}

CORBA::Boolean SdoConfiguration::add_configuration_set(
    const SDOPackage::ConfigurationSet& configuration_set) {
  if (std::string(configuration_set.id).empty())
    throw SDOPackage::InvalidParameter("empty configuration set id");
  return m_admin->addConfigurationSet(toProperties(configuration_set));
}

CORBA::Boolean SdoConfiguration::remove_configuration_set(const char* config_id) {
  if (config_id == nullptr || !m_admin->haveConfig(config_id)) {
    throw SDOPackage::InvalidParameter("no such configuration set");
  }
  return m_admin->removeConfigurationSet(config_id);
}

CORBA::Boolean SdoConfiguration::activate_configuration_set(const char* config_id) {
  // The ConfigAdmin's false does not tell the two causes apart, so one message covers both. This
  // operation therefore answers true or throws, unlike the add, set and remove operations, which
  // can also return false.
  if (!m_admin->activateConfigurationSet(config_id)) {
    throw SDOPackage::InvalidParameter(
        "unknown configuration set, or one that cannot be activated");
  }
  return true;
}

}  // namespace core
}  // namespace RTC
