/*
 * Turns remote calls on a component into local values that commands can use. portsOf asks the
 * component for its port references and then each port for its profile; findPort searches that
 * result. State goes through firstContext, since it is an execution context that is asked for a
 * component's state, not the component itself. The remote calls run inside guarded, with a text
 * that says what was being attempted.
 */
#include "RemoteComponent.h"

#include <rtm/NVUtil.h>

#include "CorbaFailure.h"
#include "RtctlError.h"

namespace rtctl {

RemotePort portProfileOf(RTC::PortService_ptr port) {
  RemotePort result;
  // The caller keeps its own reference; this one belongs to the result.
  result.ref = RTC::PortService::_duplicate(port);
  result.profile = guarded("reading a port profile", [&] { return port->get_port_profile(); });
  result.fullName = result.profile->name.in();
  const std::string::size_type dot = result.fullName.find('.');
  // "Itinerix0.start" becomes "start". Only the first dot counts, so "a.b.c" becomes "b.c", and a
  // name without a dot stays whole.
  result.name = dot == std::string::npos ? result.fullName : result.fullName.substr(dot + 1);
  result.portType = NVUtil::toString(result.profile->properties, "port.port_type");
  result.dataType = NVUtil::toString(result.profile->properties, "dataport.data_type");
  return result;
}

std::vector<RemotePort> portsOf(const ResolvedComponent& component) {
  RTC::PortServiceList_var ports =
      guarded(component.path + ": listing ports", [&] { return component.object->get_ports(); });
  std::vector<RemotePort> result;
  for (CORBA::ULong i = 0; i < ports->length(); ++i) result.push_back(portProfileOf(ports[i].in()));
  return result;
}

RemotePort findPort(const ResolvedComponent& component, const std::string& portName) {
  std::vector<RemotePort> ports = portsOf(component);
  std::string names;
  for (RemotePort& port : ports) {
    // Both forms are accepted, and the first match in the component's order wins; the names
    // gathered along the way serve only the error text below.
    if (port.name == portName || port.fullName == portName) return std::move(port);
    names += (names.empty() ? "" : ", ") + port.name;
  }
  throw RtctlError(ExitStatus::NotFound, component.path + " has no port \"" + portName +
                                             "\" (ports: " + (names.empty() ? "none" : names) +
                                             ")");
}

RTC::ExecutionContext_var firstContext(const ResolvedComponent& component) {
  RTC::ExecutionContextList_var owned =
      guarded(component.path, [&] { return component.object->get_owned_contexts(); });
  // The list releases its elements on return, so the context handed out needs a reference of its
  // own.
  if (owned->length() > 0) return RTC::ExecutionContext::_duplicate(owned[0].in());
  RTC::ExecutionContextList_var participating =
      guarded(component.path, [&] { return component.object->get_participating_contexts(); });
  if (participating->length() > 0) return RTC::ExecutionContext::_duplicate(participating[0].in());
  throw RtctlError(ExitStatus::Failed, component.path + " has no execution context");
}

RTC::LifeCycleState stateOf(const ResolvedComponent& component) {
  const RTC::ExecutionContext_var context = firstContext(component);
  return guarded(component.path + ": reading the state",
                 [&] { return context->get_component_state(component.object.in()); });
}

const char* stateText(RTC::LifeCycleState state) {
  switch (state) {
    case RTC::CREATED_STATE:
      return "Created";
    case RTC::INACTIVE_STATE:
      return "Inactive";
    case RTC::ACTIVE_STATE:
      return "Active";
    case RTC::ERROR_STATE:
      return "Error";
  }
  // A value that matches no case above ends here instead of running off the end of the function.
  return "Unknown";
}

const char* returnCodeText(RTC::ReturnCode_t code) {
  switch (code) {
    case RTC::RTC_OK:
      return "RTC_OK";
    case RTC::RTC_ERROR:
      return "RTC_ERROR";
    case RTC::BAD_PARAMETER:
      return "BAD_PARAMETER";
    case RTC::UNSUPPORTED:
      return "UNSUPPORTED";
    case RTC::OUT_OF_RESOURCES:
      return "OUT_OF_RESOURCES";
    case RTC::PRECONDITION_NOT_MET:
      return "PRECONDITION_NOT_MET";
  }
  return "unknown return code";
}

}  // namespace rtctl
