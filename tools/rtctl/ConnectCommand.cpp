/*
 * Connects two ports of remote components and removes such connections. Both commands turn their
 * address arguments into Endpoints, which hold the resolved component and port. Connecting first
 * checks that the pair fits, then builds a connector profile from defaults and the user's
 * KEY=VALUE arguments and hands it to the first port. Disconnecting walks the first port's
 * connector profiles, optionally only those that also involve a second port.
 */
#include <rtm/CORBA_SeqUtil.h>
#include <rtm/NVUtil.h>

#include <iostream>

#include "Commands.h"
#include "CorbaFailure.h"
#include "DataTypeMatch.h"
#include "RemoteComponent.h"
#include "RtctlError.h"

namespace rtctl {
namespace {

struct Endpoint {
  Address address;
  ResolvedComponent component;
  RemotePort port;
};

Endpoint endpointOf(Session& session, const std::string& text, const std::string& command) {
  Endpoint endpoint;
  endpoint.address = parseAddress(text);
  // Tested before resolving, so a missing port name is reported without looking the component up.
  if (endpoint.address.port.empty()) {
    throw RtctlError(ExitStatus::Usage,
                     command + ": \"" + text + "\" names no port (write COMPONENT:PORT)");
  }
  endpoint.component = session.resolve(endpoint.address);
  endpoint.port = findPort(endpoint.component, endpoint.address.port);
  return endpoint;
}

// Replaces the value of an existing key instead of appending a second entry, which is what lets
// user arguments override the defaults.
void setProperty(RTC::ConnectorProfile& profile, const std::string& key, const std::string& value) {
  const CORBA::Long index = NVUtil::find_index(profile.properties, key.c_str());
  if (index >= 0) {
    profile.properties[static_cast<CORBA::ULong>(index)].value <<= value.c_str();
  } else {
    CORBA_SeqUtil::push_back(profile.properties, NVUtil::newNV(key.c_str(), value.c_str()));
  }
}

// rtcon's refusals, before anything is sent.
void checkCompatible(const Endpoint& a, const Endpoint& b) {
  const std::string pair = a.address.text() + " and " + b.address.text();
  // Compares object references rather than address text, so two spellings of the same port are
  // caught as well.
  if (guarded(pair, [&] { return a.port.ref->_is_equivalent(b.port.ref.in()); })) {
    throw RtctlError(ExitStatus::Usage, "cannot connect a port with itself: " + pair);
  }
  const bool aService = a.port.portType == "CorbaPort";
  const bool bService = b.port.portType == "CorbaPort";
  if (aService != bService)
    throw RtctlError(ExitStatus::Failed, "cannot connect a service port with a data port: " + pair);
  // Service ports carry no data type to compare, so the checks below apply to data ports alone.
  // Those need differing port types, which rules out joining two inputs or two outputs.
  if (aService) return;
  if (a.port.portType == b.port.portType) {
    throw RtctlError(ExitStatus::Failed,
                     "cannot connect two ports of type " + a.port.portType + ": " + pair);
  }
  if (!sameDataType(a.port.dataType, b.port.dataType)) {
    throw RtctlError(ExitStatus::Failed, "the data types differ (" + a.port.dataType + ", " +
                                             b.port.dataType + "): " + pair);
  }
}

bool involves(const RTC::ConnectorProfile& connector, RTC::PortService_ptr port) {
  for (CORBA::ULong i = 0; i < connector.ports.length(); ++i) {
    if (connector.ports[i]->_is_equivalent(port)) return true;
  }
  return false;
}

}  // namespace

void runConnect(Session& session, const Arguments& args) {
  // The maximum follows the actual count, so only the minimum of two is enforced here; further
  // arguments are checked as KEY=VALUE below.
  requireCount("connect", args, 2, args.size() < 2 ? 2 : args.size());
  const Endpoint a = endpointOf(session, args[0], "connect");
  const Endpoint b = endpointOf(session, args[1], "connect");
  checkCompatible(a, b);

  RTC::ConnectorProfile profile;
  profile.name = CORBA::string_dup((a.port.name + "_" + b.port.name).c_str());
  profile.connector_id = CORBA::string_dup("");
  profile.ports.length(2);
  // The profile releases the references it holds, so it gets duplicates while the endpoints keep
  // their own.
  profile.ports[0] = RTC::PortService::_duplicate(a.port.ref.in());
  profile.ports[1] = RTC::PortService::_duplicate(b.port.ref.in());
  // Looking at one port is enough: checkCompatible has refused a mix of service and data ports.
  if (a.port.portType == "CorbaPort") {
    setProperty(profile, "port.port_type", "CorbaPort");
  } else {
    setProperty(profile, "dataport.dataflow_type", "push");
    setProperty(profile, "dataport.interface_type", "corba_cdr");
    setProperty(profile, "dataport.subscription_type", "new");
    setProperty(profile, "dataport.data_type", a.port.dataType);
  }
  // Runs after the defaults so that "dataport.dataflow_type=pull" replaces "push". Only the first
  // '=' splits: "a=b=c" sets a to "b=c". An empty value is accepted, an empty key is not.
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string::size_type equals = args[i].find('=');
    if (equals == std::string::npos || equals == 0) {
      throw RtctlError(ExitStatus::Usage, "connect: \"" + args[i] + "\" is not KEY=VALUE");
    }
    const std::string key = args[i].substr(0, equals);
    const std::string value = args[i].substr(equals + 1);
    // The connector's name is a field of the profile, not one of its properties.
    if (key == "name") {
      profile.name = CORBA::string_dup(value.c_str());
    } else {
      setProperty(profile, key, value);
    }
  }
  const std::string what = "connecting " + a.address.text() + " and " + b.address.text();
  // connect takes the profile as an in-out parameter, so the connector_id printed below is the one
  // the call handed back.
  const RTC::ReturnCode_t result = guarded(what, [&] { return a.port.ref->connect(profile); });
  if (result != RTC::RTC_OK)
    throw RtctlError(ExitStatus::Failed, what + " failed: " + returnCodeText(result));
  std::cout << "connected " << a.port.fullName << " and " << b.port.fullName << ": "
            << profile.connector_id.in() << std::endl;
}

void runDisconnect(Session& session, const Arguments& args) {
  requireCount("disconnect", args, 1, 2);
  const Endpoint a = endpointOf(session, args[0], "disconnect");
  // Stays nil when no second port is given, and then every connection of the first port is
  // removed.
  RTC::PortService_var other;
  if (args.size() > 1)
    other = RTC::PortService::_duplicate(endpointOf(session, args[1], "disconnect").port.ref.in());
  const std::string what = "disconnecting " + a.address.text();
  // This list is a copy taken before the loop, so disconnecting does not shift the indexes, and id
  // stays valid while it is used.
  RTC::ConnectorProfileList_var connectors =
      guarded(what, [&] { return a.port.ref->get_connector_profiles(); });
  int removed = 0;
  for (CORBA::ULong i = 0; i < connectors->length(); ++i) {
    const RTC::ConnectorProfile& connector = connectors[i];
    if (!CORBA::is_nil(other) && !guarded(what, [&] { return involves(connector, other.in()); }))
      continue;
    const char* id = connector.connector_id.in();
    const RTC::ReturnCode_t result = guarded(what, [&] { return a.port.ref->disconnect(id); });
    // A peer that cannot be told any more does not keep the connection:
    // what counts is that this side has let it go.
    const bool released = result == RTC::RTC_OK || !guarded(what, [&] {
      // Asked only after disconnect returned an error: getting a profile with the same id back
      // means this port still holds the connection.
      RTC::ConnectorProfile_var left = a.port.ref->get_connector_profile(id);
      return std::string(left->connector_id.in()) == id;
    });
    if (!released) {
      throw RtctlError(ExitStatus::Failed, what + ": connection " + std::string(id) +
                                               " failed: " + returnCodeText(result));
    }
    std::cout << "disconnected " << id
              << (result == RTC::RTC_OK ? "" : " (the peer could not be told)") << std::endl;
    ++removed;
  }
  // Also reached when connections exist but none involves the second port.
  if (removed == 0) {
    throw RtctlError(ExitStatus::Failed,
                     a.address.text() + " has no connection" +
                         (args.size() > 1 ? " with " + args[1] : std::string()));
  }
}

}  // namespace rtctl
