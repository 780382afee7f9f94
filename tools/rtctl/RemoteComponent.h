// What rtctl reads from a component: its ports by short name, its first
// execution context and state, and the texts of the RTC enums.
#ifndef ITINERIX_TOOLS_RTCTL_REMOTECOMPONENT_H
#define ITINERIX_TOOLS_RTCTL_REMOTECOMPONENT_H

#include <rtm/idl/RTCStub.h>

#include <string>
#include <vector>

#include "Session.h"

namespace rtctl {

struct RemotePort {
  std::string name;      // "start" (the profile name without "<instance>.")
  std::string fullName;  // "Itinerix0.start"
  std::string portType;  // "DataInPort", "DataOutPort", "CorbaPort"
  std::string dataType;  // dataport.data_type; empty for service ports
  RTC::PortService_var ref;
  RTC::PortProfile_var profile;
};

std::vector<RemotePort> portsOf(const ResolvedComponent& component);
// RtctlError NotFound naming the ports the component has.
RemotePort findPort(const ResolvedComponent& component, const std::string& portName);
RemotePort portProfileOf(RTC::PortService_ptr port);

// The first owned (else participating) context; RtctlError Failed if none.
RTC::ExecutionContext_var firstContext(const ResolvedComponent& component);
RTC::LifeCycleState stateOf(const ResolvedComponent& component);

const char* stateText(RTC::LifeCycleState state);
const char* returnCodeText(RTC::ReturnCode_t code);

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_REMOTECOMPONENT_H
