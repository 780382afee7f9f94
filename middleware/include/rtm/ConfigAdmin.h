// Configuration sets and the variables bound to their parameters. The sets
// live here; the bound variables are written only by update(), which the
// component calls on its execution context's thread between two cycles (and
// once after onInitialize), so a cycle never sees a half-applied change.
// All members are thread-safe.
#ifndef RTM_CONFIGADMIN_H
#define RTM_CONFIGADMIN_H

#include <coil/Properties.h>
#include <coil/stringutil.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RTC {

// One bound variable. The name and default texts are not copied: they must
// outlive the binding (string literals in practice).
class ConfigBase {
 public:
  ConfigBase(const char* param_name, const char* def_val)
      : name(param_name), default_value(def_val) {}
  virtual ~ConfigBase() {}
  // Converts val into the variable. When that fails the default text is
  // converted instead, and the result is false.
  virtual bool update(const char* val) = 0;

  const char* name;
  const char* default_value;
};

template <typename VarType>
class Config : public ConfigBase {
 public:
  typedef bool (*TransFunc)(VarType&, const char*);

  Config(const char* param_name, VarType& var, const char* def_val,
         TransFunc trans = coil::stringTo)
      : ConfigBase(param_name, def_val), m_var(var), m_trans(trans) {}

  bool update(const char* val) override {
    if (m_trans(m_var, val)) return true;
    m_trans(m_var, default_value);
    return false;
  }

 private:
  VarType& m_var;
  TransFunc m_trans;
};

class ConfigAdmin {
 public:
  ConfigAdmin();
  ~ConfigAdmin();

  // Declines a null name or default, a name already bound and a default that
  // trans cannot convert. Otherwise converts the default into var at once,
  // then the active set's value for this name if it has one.
  template <typename VarType>
  bool bindParameter(const char* param_name, VarType& var, const char* def_val,
                     bool (*trans)(VarType&, const char*) = coil::stringTo) {
    if (param_name == 0 || def_val == 0) return false;
    if (isExist(param_name)) return false;
    if (!trans(var, def_val)) return false;
    return addBinding(std::make_unique<Config<VarType>>(param_name, var, def_val, trans));
  }

  // Replaces all sets by the children of conf (each child is a set id, its
  // leaves the parameters) and makes active_id the active set. The set
  // "default" always exists.
  void setConfigurationSets(const coil::Properties& conf, const std::string& active_id);

  // Applies the active set to the bound variables if it was activated or
  // changed since the last update; otherwise does nothing.
  void update();
  // Applies the named set (or one parameter of it) now.
  void update(const char* config_set);
  void update(const char* config_set, const char* config_param);

  bool isExist(const char* param_name) const;
  bool isChanged() const;
  // Always true: one set is active from the start, and writing values into a
  // set never deactivates it.
  bool isActive() const;
  std::string getActiveId() const;
  bool haveConfig(const char* config_id) const;

  // Copies: the sets may change on other threads at any time. The sets tree
  // has one child per set id.
  coil::Properties getConfigurationSets() const;
  // Empty when the set does not exist (haveConfig tells).
  coil::Properties getConfigurationSet(const char* config_id) const;
  coil::Properties getActiveConfigurationSet() const;

  // Merges the leaves of config_set into the set named config_set.getName(),
  // creating it. The active set stays the active one; when it is the set
  // written, its new values are applied at the next update. False for an
  // empty id.
  bool setConfigurationSetValues(const coil::Properties& config_set);
  // False when the id exists already or is empty.
  bool addConfigurationSet(const coil::Properties& configuration_set);
  // False for an unknown id and for the active set.
  bool removeConfigurationSet(const char* config_id);
  // False for an unknown id and for ids starting with '_' (tool metadata
  // such as __widget__).
  bool activateConfigurationSet(const char* config_id);

 private:
  ConfigAdmin(const ConfigAdmin&);
  ConfigAdmin& operator=(const ConfigAdmin&);

  struct Binding;
  bool addBinding(std::unique_ptr<ConfigBase> config);
  void applySet(const coil::Properties& set, const char* only_param);

  mutable std::mutex m_mutex;
  coil::Properties m_sets;
  std::vector<std::unique_ptr<Binding>> m_bindings;
  std::string m_activeId;
  bool m_changed;
};

}  // namespace RTC

#endif  // RTM_CONFIGADMIN_H
