/*
 * Writes one configuration value of a remote component, switches its active configuration set, or
 * does both in that order. The command line becomes a SetRequest before anything remote is
 * touched. A write fetches the whole set, replaces the value in that copy and sends the copy back.
 * The active set is read before the write, which may change it, and again at the end, so that the
 * last line printed is what the component reports.
 */
#include <iostream>

#include "ActiveSet.h"
#include "Commands.h"
#include "CorbaFailure.h"
#include "RemoteComponent.h"
#include "RtctlError.h"

namespace rtctl {
namespace {

// runSet relies on finding either three positionals or one here, and decides by that whether there
// is a value to write.
struct SetRequest {
  Arguments positional;  // COMP [PARAM VALUE]
  std::string setName;   // --set; empty: the active set
  std::string activate;  // --activate; empty: none
};

// Options may stand before, between or after the operands, and a repeated option keeps its last
// value. "Itinerix0 speed 0.5 --set fast" gives three positionals and setName fast; "Itinerix0
// --activate fast" gives one and only switches.
SetRequest parseSetRequest(const Arguments& args) {
  SetRequest request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--set" || args[i] == "--activate") {
      if (i + 1 >= args.size())
        throw RtctlError(ExitStatus::Usage, "set: " + args[i] + " needs a set name");
      (args[i] == "--set" ? request.setName : request.activate) = args[i + 1];
      ++i;
    } else {
      request.positional.push_back(args[i]);
    }
  }
  // COMP PARAM VALUE [--set SET] [--activate SET], or COMP --activate SET.
  const bool switchOnly = request.positional.size() == 1 && !request.activate.empty();
  if (switchOnly && !request.setName.empty())
    throw RtctlError(ExitStatus::Usage, "set: --set needs PARAM VALUE (see rtctl --help)");
  if (!switchOnly) requireCount("set", request.positional, 3, 3);
  return request;
}

// The caller owns the returned set and holds it in a _var. UserException has to be caught first:
// it derives from CORBA::Exception, and the second handler would otherwise report an unknown set
// as an unreachable component.
SDOPackage::ConfigurationSet* fetchSet(SDOPackage::Configuration_ptr configuration,
                                       const std::string& path, const std::string& setName) {
  try {
    return configuration->get_configuration_set(setName.c_str());
  } catch (const CORBA::UserException&) {
    throw RtctlError(ExitStatus::NotFound, path + " has no configuration set \"" + setName + "\"");
  } catch (const CORBA::Exception& e) {
    throw RtctlError(ExitStatus::Unreachable, path + ": " + describe(e));
  }
}

// As rtconf set: the whole set goes back with one value replaced.
void storeValue(SDOPackage::Configuration_ptr configuration, const std::string& path,
                const std::string& setName, const std::string& parameter,
                const std::string& value) {
  SDOPackage::ConfigurationSet_var set = fetchSet(configuration, path, setName);
  std::string names;
  bool found = false;
  for (CORBA::ULong i = 0; i < set->configuration_data.length(); ++i) {
    if (parameter == set->configuration_data[i].name.in()) {
      // The value goes in as a CORBA string, whatever the parameter means to the component; no
      // conversion is tried here.
      set->configuration_data[i].value <<= value.c_str();
      found = true;
    }
    names += (names.empty() ? "" : ", ") + std::string(set->configuration_data[i].name.in());
  }
  if (!found) {
    throw RtctlError(ExitStatus::NotFound,
                     path + ": set \"" + setName + "\" has no parameter \"" + parameter +
                         "\" (parameters: " + (names.empty() ? "none" : names) + ")");
  }
  const std::string what = path + ": storing " + setName + "." + parameter;
  if (!guarded(what, [&] { return configuration->set_configuration_set_values(set.in()); }))
    throw RtctlError(ExitStatus::Failed, what + " was refused");
}

}  // namespace

// Values reach the component at its next update point. The set that was
// active stays active: it is activated again when it is the set written (as
// rtconf does), and also when the component dropped it because another set
// was written (OpenRTM-aist components do).
void runSet(Session& session, const Arguments& args) {
  const SetRequest request = parseSetRequest(args);
  const ResolvedComponent component = session.resolve(parseAddress(request.positional[0]));
  const SDOPackage::Configuration_var configuration =
      guarded(component.path, [&] { return component.object->get_configuration(); });
  if (request.positional.size() == 3) {
    const std::string& parameter = request.positional[1];
    const std::string& value = request.positional[2];
    const std::string activeBefore = activeSetId(configuration.in(), component.path);
    std::string setName = request.setName;
    // Without --set the value goes to the active set, or to the one named default when none is
    // active.
    if (setName.empty()) setName = activeBefore.empty() ? "default" : activeBefore;
    storeValue(configuration.in(), component.path, setName, parameter, value);
    // Skipped with --activate, since that set is activated below anyway. The second activeSetId is
    // asked only when another set was written: with default active and fast written, default is
    // activated again only if the component now reports no active set.
    if (request.activate.empty() && !activeBefore.empty() &&
        (setName == activeBefore || activeSetId(configuration.in(), component.path).empty())) {
      activateSet(configuration.in(), component.path, activeBefore);
    }
    std::cout << component.path << ": " << setName << "." << parameter << " = " << value << "\n";
  }
  if (!request.activate.empty()) {
    // Fetched only to prove that the set exists, so that a wrong name ends as NotFound before
    // activation is tried.
    SDOPackage::ConfigurationSet_var known =
        fetchSet(configuration.in(), component.path, request.activate);
    activateSet(configuration.in(), component.path, request.activate);
  }
  std::cout << component.path << ": "
            << activeSetLine(activeSetId(configuration.in(), component.path)) << std::endl;
}

}  // namespace rtctl
