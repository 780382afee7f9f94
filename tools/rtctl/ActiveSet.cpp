/*
 * Reads, switches and words the active configuration set of a remote component. An empty id stands
 * for "none active" from activeSetId through to activeSetLine, which then prints a hint.
 */
#include "ActiveSet.h"

#include "CorbaFailure.h"
#include "RtctlError.h"

namespace rtctl {

std::string activeSetId(SDOPackage::Configuration_ptr configuration, const std::string& path) {
  try {
    // NotAvailable is itself a CORBA exception, so its handler has to come first; otherwise having
    // no active set would be reported as Unreachable.
    SDOPackage::ConfigurationSet_var set = configuration->get_active_configuration_set();
    return set->id.in();
  } catch (const SDOPackage::NotAvailable&) {
    return "";
  } catch (const CORBA::Exception& e) {
    throw RtctlError(ExitStatus::Unreachable,
                     path + ": reading the active configuration set: " + describe(e));
  }
}

void activateSet(SDOPackage::Configuration_ptr configuration, const std::string& path,
                 const std::string& set_id) {
  const std::string what = path + ": activating set \"" + set_id + "\"";
  if (!guarded(what, [&] { return configuration->activate_configuration_set(set_id.c_str()); }))
    throw RtctlError(ExitStatus::Failed, what + " was refused");
}

std::string activeSetLine(const std::string& set_id) {
  if (set_id.empty()) return "active set: none (rtctl set COMP --activate SET chooses one)";
  return "active set: " + set_id;
}

}  // namespace rtctl
