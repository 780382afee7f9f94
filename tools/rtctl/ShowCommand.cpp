/*
 * Prints what a component reports about itself: profile, state, ports with their connections, and
 * configuration sets. runShow checks the requested part before it resolves the address, then calls
 * the matching show functions in a fixed order. They print as they go, between remote calls, so a
 * call that fails late leaves the earlier parts on the output.
 */
#include <rtm/NVUtil.h>

#include <iostream>
#include <sstream>

#include "ActiveSet.h"
#include "Commands.h"
#include "CorbaFailure.h"
#include "RemoteComponent.h"
#include "RtctlError.h"

namespace rtctl {
namespace {

// Extraction succeeds only when the Any holds a string. The Any keeps ownership of text, so the
// return copies it.
std::string stringValue(const CORBA::Any& value) {
  const char* text = nullptr;
  if (value >>= text) return text;
  return "(not a string)";
}

// A component's state belongs to an execution context, so state and rate are both asked from the
// same one.
void showState(const ResolvedComponent& component) {
  const RTC::ExecutionContext_var context = firstContext(component);
  const RTC::LifeCycleState state =
      guarded(component.path, [&] { return context->get_component_state(component.object.in()); });
  const double rate = guarded(component.path, [&] { return context->get_rate(); });
  std::cout << "state: " << stateText(state) << " (execution context rate " << rate << " Hz)\n";
}

// "AreaMapServer0.AreaInfoService", the peers' port names of one connection.
std::string peersOf(const RTC::ConnectorProfile& connector, RTC::PortService_ptr self) {
  std::string peers;
  for (CORBA::ULong i = 0; i < connector.ports.length(); ++i) {
    RTC::PortService_ptr port = connector.ports[i].in();
    std::string name;
    // Caught per port, so that one dead peer becomes a text in the list and the other peers are
    // still named.
    try {
      // The connector lists this port as well; it is left out by comparing object references, not
      // names.
      if (port->_is_equivalent(self)) continue;
      RTC::PortProfile_var profile = port->get_port_profile();
      name = profile->name.in();
    } catch (const CORBA::Exception& e) {
      name = "(unreachable port: " + describe(e) + ")";
    }
    peers += (peers.empty() ? "" : ", ") + name;
  }
  // The list is empty when the connector holds no port but this one.
  return peers.empty() ? "(no peer)" : peers;
}

void showPorts(const ResolvedComponent& component, bool withConnections) {
  std::cout << "ports:\n";
  for (const RemotePort& port : portsOf(component)) {
    std::cout << "  " << port.name << "  " << port.portType;
    if (!port.dataType.empty()) std::cout << "  " << port.dataType;
    for (CORBA::ULong i = 0; i < port.profile->interfaces.length(); ++i) {
      const RTC::PortInterfaceProfile& iface = port.profile->interfaces[i];
      std::cout << "  " << (iface.polarity == RTC::PROVIDED ? "provides " : "requires ")
                << iface.type_name.in() << " \"" << iface.instance_name.in() << "\"";
    }
    // The connectors are part of the port profile already at hand, so counting them costs no
    // remote call. peersOf has to ask each peer for its name, which is done only when connections
    // are wanted.
    const RTC::ConnectorProfileList& connectors = port.profile->connector_profiles;
    std::cout << "  " << connectors.length()
              << (connectors.length() == 1 ? " connection" : " connections") << "\n";
    if (!withConnections) continue;
    for (CORBA::ULong i = 0; i < connectors.length(); ++i) {
      std::cout << "    " << connectors[i].connector_id.in() << " \"" << connectors[i].name.in()
                << "\" -> " << peersOf(connectors[i], port.ref.in()) << "\n";
    }
  }
}

void showConfiguration(const ResolvedComponent& component) {
  const SDOPackage::Configuration_var configuration =
      guarded(component.path, [&] { return component.object->get_configuration(); });
  const std::string active = activeSetId(configuration.in(), component.path);
  SDOPackage::ConfigurationSetList_var sets =
      guarded(component.path, [&] { return configuration->get_configuration_sets(); });
  std::cout << "configuration (active set: " << (active.empty() ? "none" : active) << "):\n";
  for (CORBA::ULong i = 0; i < sets->length(); ++i) {
    // The length test below keeps the two pairs of underscores from overlapping: "___" has only
    // three characters and is shown, "____" is hidden.
    const std::string id = sets[i].id.in();
    // Tool metadata such as __widget__, as rtconf hides it.
    if (id.size() >= 4 && id.compare(0, 2, "__") == 0 && id.compare(id.size() - 2, 2, "__") == 0)
      continue;
    std::cout << "  " << id << (id == active ? " (active)" : "") << "\n";
    for (CORBA::ULong j = 0; j < sets[i].configuration_data.length(); ++j) {
      const SDOPackage::NameValue& value = sets[i].configuration_data[j];
      std::cout << "    " << value.name.in() << " = " << stringValue(value.value) << "\n";
    }
  }
}

}  // namespace

void runShow(Session& session, const Arguments& args) {
  requireCount("show", args, 1, 2);
  const std::string part = args.size() > 1 ? args[1] : "all";
  if (part != "all" && part != "ports" && part != "state" && part != "config" &&
      part != "connections") {
    throw RtctlError(ExitStatus::Usage,
                     "show: unknown part \"" + part + "\" (ports, state, config, connections)");
  }
  const ResolvedComponent component = session.resolve(parseAddress(args[0]));
  if (part == "all") {
    const RTC::ComponentProfile_var profile =
        guarded(component.path, [&] { return component.object->get_component_profile(); });
    std::cout << profile->instance_name.in() << "  (" << component.path << ")\n"
              << "type: " << profile->type_name.in() << ", category: " << profile->category.in()
              << ", version: " << profile->version.in() << ", vendor: " << profile->vendor.in()
              << "\n";
  }
  if (part == "all" || part == "state") showState(component);
  // Both all and connections list every connection; ports prints only their number.
  if (part == "all" || part == "ports" || part == "connections")
    showPorts(component, part != "ports");
  if (part == "all" || part == "config") showConfiguration(component);
  std::cout << std::flush;
}

}  // namespace rtctl
