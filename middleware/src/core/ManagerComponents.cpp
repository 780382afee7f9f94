// Factories, component creation with its properties and names, and
// look-up of the components of this process.
#include <coil/stringutil.h>

#include <mutex>
#include <set>

#include "ComponentArgs.h"
#include "ManagerConfig.h"
#include "ManagerImpl.h"
#include "NamingManager.h"
#include "common/ExceptionText.h"
#include "rtm/Manager.h"

namespace RTC {

// A component config file is optional: a missing one is reported and the
// component is created without it.
void Manager::Impl::applyComponentConfig(coil::Properties& prop, const std::string& nodeKey) {
  const coil::Properties* node = config.findNode(nodeKey);
  if (node == nullptr) return;
  const std::string file = node->getProperty("config_file");
  if (!file.empty()) {
    coil::Properties fromFile;
    std::string error;
    if (core::loadPropertiesFile(file, fromFile, error)) {
      prop << fromFile;
    } else {
      RTC_WARN(("%s.config_file: %s", nodeKey.c_str(), error.c_str()));
    }
  }
  // Applied after the file, so a setting written directly in the manager's configuration beats the
  // same key in config_file. The config_file key itself is not passed on.
  for (const std::string& key : node->propertyNames()) {
    if (key != "config_file") prop.setProperty(key, node->getProperty(key));
  }
}

coil::Properties Manager::Impl::componentProperties(const coil::Properties& profile,
                                                    const coil::Properties& settings,
                                                    const std::string& instanceName) {
  // Built from weakest to strongest: the factory profile with the shared defaults, the settings
  // per type, those per instance, then the arguments of createComponent(). With a rate of 1000
  // from the manager, 100 for the type and 20 for the instance, 20 wins.
  coil::Properties prop(profile);
  // The manager's execution-context and naming settings, unless the
  // component's own properties say otherwise.
  for (const char* shared : {"exec_cxt", "naming"}) {
    const coil::Properties* node = config.findNode(shared);
    if (node == nullptr) continue;
    for (const std::string& key : node->propertyNames()) {
      const std::string full = std::string(shared) + "." + key;
      // A default only, and only where the profile has no value, so each later step can still
      // replace it.
      if (prop.getProperty(full).empty()) prop.setDefault(full, node->getProperty(key));
    }
  }
  // Read before the per-type settings are applied, so these cannot change which node the
  // instance's settings come from.
  const std::string category = prop.getProperty("category");
  applyComponentConfig(prop, category + "." + prop.getProperty("type_name"));
  applyComponentConfig(prop, category + "." + instanceName);
  prop << settings;
  // Set last, so that no config file can make the property differ from the reserved name.
  prop.setProperty("instance_name", instanceName);
  return prop;
}

// process_unique numbering: the type name followed by the lowest number not
// used by a component of this process.
std::string Manager::Impl::reserveInstanceName(const coil::Properties& profile,
                                               const coil::Properties& settings) {
  // One lock covers the search and the insertion, so two threads cannot pick the same name.
  // reserved holds the names of components still being created, which instances does not list yet.
  std::lock_guard<std::mutex> lock(mutex);
  std::set<std::string> taken(reserved);
  for (const Instance& instance : instances) taken.insert(instance.comp->getInstanceName());
  std::string name = settings.getProperty("instance_name");
  if (!name.empty()) {
    // An empty result means the requested name is taken; a requested name is never renumbered.
    if (taken.count(name) != 0) return std::string();
  } else {
    const std::string type = profile.getProperty("type_name");
    // With Foo0 and Foo2 in use this picks Foo1: a freed number is used again.
    for (int number = 0;; ++number) {
      name = type + std::to_string(number);
      if (taken.count(name) == 0) break;
    }
  }
  reserved.insert(name);
  return name;
}

bool Manager::registerFactory(coil::Properties& profile, RtcNewFunc new_func,
                              RtcDeleteFunc delete_func) {
  Logger& rtclog = m_impl->rtclog;
  if (profile.getProperty("implementation_id").empty() || new_func == nullptr ||
      delete_func == nullptr) {
    RTC_ERROR(("registerFactory: a factory needs an implementation_id and both functions"));
    return false;
  }
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  for (const auto& factory : m_impl->factories) {
    // A duplicate is refused without a log entry; the first registration stays.
    if (core::matchesFactory(profile, factory->profile())) return false;
  }
  m_impl->factories.push_back(std::make_unique<FactoryCXX>(profile, new_func, delete_func));
  return true;
}

std::vector<coil::Properties> Manager::getFactoryProfiles() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  std::vector<coil::Properties> profiles;
  for (const auto& factory : m_impl->factories) profiles.push_back(factory->profile());
  return profiles;
}

RTObject_impl* Manager::createComponent(const char* comp_args) {
  Logger& rtclog = m_impl->rtclog;
  const std::string text(comp_args ? comp_args : "");
  core::ComponentArgs args;
  std::string error;
  if (!core::parseComponentArgs(text, args, error)) {
    RTC_ERROR(("createComponent: %s", error.c_str()));
    return nullptr;
  }
  FactoryBase* factory = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    for (const auto& candidate : m_impl->factories) {
      if (core::matchesFactory(args.id, candidate->profile())) {
        // The pointer stays good after the lock is released: the vector holds unique_ptrs, so
        // growing it does not move the factories.
        factory = candidate.get();
        break;
      }
    }
  }
  if (factory == nullptr) {
    RTC_ERROR(("createComponent: no factory for \"%s\"", text.c_str()));
    return nullptr;
  }
  const coil::Properties profile = factory->profile();
  int maxInstances = 0;
  coil::stringTo(maxInstances, profile.getProperty("max_instance").c_str());
  // Zero or less means no limit. With max_instance 2, a third component is refused while number()
  // is 2.
  if (maxInstances > 0 && factory->number() >= maxInstances) {
    RTC_ERROR(
        ("createComponent: %s already has its max_instance of %d", text.c_str(), maxInstances));
    return nullptr;
  }
  const std::string instanceName = m_impl->reserveInstanceName(profile, args.settings);
  if (instanceName.empty()) {
    RTC_ERROR(("createComponent: instance name \"%s\" is taken",
               args.settings.getProperty("instance_name").c_str()));
    return nullptr;
  }
  // Frees the name on the failure paths. It takes the mutex, so it must not be called with the
  // mutex held.
  const auto release = [this, &instanceName] {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->reserved.erase(instanceName);
  };

  // Runs without the lock, as do initialize() and the binding below: component code may call back
  // into the manager, for instance getComponent(), which locks the same mutex.
  RTObject_impl* comp = factory->create(this);
  if (comp == nullptr) {
    release();
    return nullptr;
  }
  comp->setProperties(m_impl->componentProperties(profile, args.settings, instanceName));
  comp->setInstanceName(instanceName.c_str());
  // Starts as a failure so that an exception from initialize() takes the same path as a bad
  // result.
  ReturnCode_t result = RTC_ERROR;
  try {
    result = comp->initialize();
  } catch (...) {
    RTC_ERROR(("createComponent: initialising %s failed: %s", instanceName.c_str(),
               detail::describeCurrentException().c_str()));
  }
  if (result != RTC_OK) {
    comp->discard();
    m_impl->scheduleDeletion(comp, factory);
    release();
    return nullptr;
  }

  std::vector<std::string> names;
  const coil::Properties& prop = comp->getProperties();
  for (const std::string& format : coil::split(prop.getProperty("naming.formats"), ",", true)) {
    names.push_back(core::formatName(format, prop, m_impl->config));
  }
  // The binding calls come before the listing, so getComponent() does not find the component until
  // they are done.
  for (const std::string& name : names) m_impl->naming->bindObject(name, comp->getObjRef());
  {
    // Listing the instance and dropping the reservation under one lock leaves no moment when the
    // name looks free.
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->instances.push_back(Impl::Instance{comp, factory, names});
    m_impl->reserved.erase(instanceName);
  }
  RTC_INFO(("created %s", instanceName.c_str()));
  return comp;
}

RTObject_impl* Manager::getComponent(const char* instance_name) {
  const std::string wanted(instance_name ? instance_name : "");
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  for (const Impl::Instance& instance : m_impl->instances) {
    if (wanted == instance.comp->getInstanceName()) return instance.comp;
  }
  return nullptr;
}

std::vector<RTObject_impl*> Manager::getComponents() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  // A copy, so callers can walk it without the lock; components created later do not appear in it.
  std::vector<RTObject_impl*> result;
  for (const Impl::Instance& instance : m_impl->instances) result.push_back(instance.comp);
  return result;
}

}  // namespace RTC
