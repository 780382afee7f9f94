#include <iostream>

#include "Commands.h"
#include "CorbaFailure.h"
#include "RemoteComponent.h"
#include "RtctlError.h"

namespace rtctl {

// As rtconf set: the whole set goes back with one value replaced, and the
// set is activated again when it is the active one (values reach the
// component at its next update point).
void runSet(Session& session, const Arguments& args) {
  Arguments positional;
  std::string setName;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--set") {
      if (i + 1 >= args.size()) throw RtctlError(ExitStatus::Usage, "set: --set needs a set name");
      setName = args[++i];
    } else {
      positional.push_back(args[i]);
    }
  }
  requireCount("set", positional, 3, 3);
  const ResolvedComponent component = session.resolve(parseAddress(positional[0]));
  const std::string& parameter = positional[1];
  const std::string& value = positional[2];
  const SDOPackage::Configuration_var configuration =
      guarded(component.path, [&] { return component.object->get_configuration(); });
  std::string active;
  try {
    SDOPackage::ConfigurationSet_var set = configuration->get_active_configuration_set();
    active = set->id.in();
  } catch (const SDOPackage::NotAvailable&) {
    // None active: only an explicit --set can be changed.
  } catch (const CORBA::Exception& e) {
    throw RtctlError(ExitStatus::Unreachable, component.path + ": " + describe(e));
  }
  if (setName.empty()) setName = active.empty() ? "default" : active;
  SDOPackage::ConfigurationSet_var set;
  try {
    set = configuration->get_configuration_set(setName.c_str());
  } catch (const CORBA::UserException&) {
    throw RtctlError(ExitStatus::NotFound,
                     component.path + " has no configuration set \"" + setName + "\"");
  } catch (const CORBA::Exception& e) {
    throw RtctlError(ExitStatus::Unreachable, component.path + ": " + describe(e));
  }
  std::string names;
  bool found = false;
  for (CORBA::ULong i = 0; i < set->configuration_data.length(); ++i) {
    if (parameter == set->configuration_data[i].name.in()) {
      set->configuration_data[i].value <<= value.c_str();
      found = true;
    }
    names += (names.empty() ? "" : ", ") + std::string(set->configuration_data[i].name.in());
  }
  if (!found) {
    throw RtctlError(ExitStatus::NotFound,
                     component.path + ": set \"" + setName + "\" has no parameter \"" + parameter +
                         "\" (parameters: " + (names.empty() ? "none" : names) + ")");
  }
  const std::string what = component.path + ": storing " + setName + "." + parameter;
  if (!guarded(what, [&] { return configuration->set_configuration_set_values(set.in()); })) {
    throw RtctlError(ExitStatus::Failed, what + " was refused");
  }
  if (setName == active &&
      !guarded(what, [&] { return configuration->activate_configuration_set(setName.c_str()); })) {
    throw RtctlError(ExitStatus::Failed, what + ": activating the set was refused");
  }
  std::cout << component.path << ": " << setName << "." << parameter << " = " << value << std::endl;
}

}  // namespace rtctl
