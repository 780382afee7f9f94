/*
 * Keeps named configuration sets as children of one property tree and passes the active set's
 * values to the bound variables. Changing the active set or its values only raises m_changed; the
 * variables follow when update() runs. Each binding remembers the text it applied last, so
 * unchanged parameters are not converted again. The methods guard this state with m_mutex, except
 * applySet, whose callers already hold it.
 */
#include "rtm/ConfigAdmin.h"

namespace RTC {
namespace {

const char* const kDefaultSet = "default";

// Sets with such ids can be stored and read, but activateConfigurationSet refuses them.
bool isHiddenId(const std::string& id) { return !id.empty() && id[0] == '_'; }

}  // namespace

struct ConfigAdmin::Binding {
  std::unique_ptr<ConfigBase> config;
  std::string lastApplied;  // the text converted last; the same text is not converted again
};

ConfigAdmin::ConfigAdmin() : m_activeId(kDefaultSet), m_changed(false) {
  m_sets.createNode(kDefaultSet);
}

ConfigAdmin::~ConfigAdmin() = default;

// Names are unique among bindings; when the name is taken, the result is false and the given
// config is destroyed.
bool ConfigAdmin::addBinding(std::unique_ptr<ConfigBase> config) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const std::string name(config->name);
  for (const auto& binding : m_bindings) {
    if (name == binding->config->name) return false;
  }
  m_bindings.push_back(std::make_unique<Binding>());
  Binding& binding = *m_bindings.back();
  binding.config = std::move(config);
  // Starts from the default's text, so a set that repeats the default causes no conversion in
  // applySet.
  binding.lastApplied = binding.config->default_value;
  const coil::Properties* active = m_sets.findNode(m_activeId);
  // A binding added after the sets were loaded takes its value at once, without waiting for
  // update().
  if (active != nullptr && active->findNode(name) != nullptr) {
    const std::string value = active->getProperty(name);
    binding.config->update(value.c_str());
    binding.lastApplied = value;
  }
  return true;
}

// Replaces all sets at once. The default set and the active one are created empty if conf lacks
// them, so the active id has a node to refer to.
void ConfigAdmin::setConfigurationSets(const coil::Properties& conf, const std::string& active_id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sets = conf;
  m_sets.createNode(kDefaultSet);
  m_activeId = active_id.empty() ? kDefaultSet : active_id;
  if (m_sets.findNode(m_activeId) == nullptr) m_sets.createNode(m_activeId);
  m_changed = true;
}

// The caller must hold m_mutex. A null only_param means all parameters.
void ConfigAdmin::applySet(const coil::Properties& set, const char* only_param) {
  for (const auto& binding : m_bindings) {
    const std::string name(binding->config->name);
    if (only_param != nullptr && name != only_param) continue;
    // A parameter that the set does not mention keeps its present value instead of falling back to
    // its default.
    if (set.findNode(name) == nullptr) continue;
    const std::string value = set.getProperty(name);
    // Compares texts, not converted values: "1.0" after "1" is converted again.
    if (value == binding->lastApplied) continue;
    binding->config->update(value.c_str());
    binding->lastApplied = value;
  }
}

void ConfigAdmin::update() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_changed) return;
  const coil::Properties* active = m_sets.findNode(m_activeId);
  if (active != nullptr) applySet(*active, nullptr);
  m_changed = false;
}

// Applies the named set without making it active and leaves m_changed as it is. A null or unknown
// name does nothing.
void ConfigAdmin::update(const char* config_set) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const coil::Properties* set = config_set ? m_sets.findNode(config_set) : nullptr;
  if (set != nullptr) applySet(*set, nullptr);
}

void ConfigAdmin::update(const char* config_set, const char* config_param) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const coil::Properties* set = config_set ? m_sets.findNode(config_set) : nullptr;
  // A null parameter must be stopped here, since applySet would take it as a request for the whole
  // set.
  if (set != nullptr && config_param != nullptr) applySet(*set, config_param);
}

bool ConfigAdmin::isExist(const char* param_name) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const std::string name(param_name ? param_name : "");
  for (const auto& binding : m_bindings) {
    if (name == binding->config->name) return true;
  }
  return false;
}

bool ConfigAdmin::isChanged() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_changed;
}

bool ConfigAdmin::isActive() const { return true; }

std::string ConfigAdmin::getActiveId() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_activeId;
}

bool ConfigAdmin::haveConfig(const char* config_id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // hasKey sees direct children only, so a dotted name that reaches a parameter does not pass for
  // a set.
  return config_id != nullptr && m_sets.hasKey(config_id) != nullptr;
}

// Returns a copy made under the lock, so the caller can read it while other threads change the
// sets.
coil::Properties ConfigAdmin::getConfigurationSets() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_sets;
}

coil::Properties ConfigAdmin::getConfigurationSet(const char* config_id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const coil::Properties* set = config_id ? m_sets.hasKey(config_id) : nullptr;
  // An unknown id gives an empty set with the requested name; haveConfig tells that apart from a
  // set that exists but is empty.
  return set != nullptr ? *set : coil::Properties(config_id ? config_id : "");
}

coil::Properties ConfigAdmin::getActiveConfigurationSet() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const coil::Properties* set = m_sets.hasKey(m_activeId.c_str());
  return set != nullptr ? *set : coil::Properties(m_activeId.c_str());
}

// The name of config_set's top node is the set's id. Values are merged: a missing set is created,
// and parameters that config_set does not list stay as they were.
bool ConfigAdmin::setConfigurationSetValues(const coil::Properties& config_set) {
  const std::string id(config_set.getName());
  if (id.empty()) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  coil::Properties& set = m_sets.getNode(id);
  for (const std::string& param : config_set.propertyNames())
    set.setProperty(param, config_set.getProperty(param));
  // The active set stays active whichever set is written; new values of the
  // active set reach the variables at the next update.
  if (id == m_activeId) m_changed = true;
  return true;
}

bool ConfigAdmin::addConfigurationSet(const coil::Properties& configuration_set) {
  const std::string id(configuration_set.getName());
  std::lock_guard<std::mutex> lock(m_mutex);
  // Unlike setConfigurationSetValues, this refuses an existing id. Check and insertion share one
  // lock, so two threads cannot both add the same set.
  if (id.empty() || m_sets.hasKey(id.c_str()) != nullptr) return false;
  coil::Properties& set = m_sets.getNode(id);
  for (const std::string& param : configuration_set.propertyNames()) {
    set.setProperty(param, configuration_set.getProperty(param));
  }
  return true;
}

bool ConfigAdmin::removeConfigurationSet(const char* config_id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The active set cannot be removed, so update() does not lose the set it applies.
  if (config_id == nullptr || m_activeId == config_id) return false;
  // removeNode hands over ownership, and the unique_ptr deletes the detached set on return.
  std::unique_ptr<coil::Properties> removed(m_sets.removeNode(config_id));
  return removed != nullptr;
}

bool ConfigAdmin::activateConfigurationSet(const char* config_id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (config_id == nullptr || isHiddenId(config_id) || m_sets.hasKey(config_id) == nullptr)
    return false;
  m_activeId = config_id;
  // Raised even if the id was active already: after update(config_set) has applied another set,
  // activating again brings the active values back at the next update().
  m_changed = true;
  return true;
}

}  // namespace RTC
