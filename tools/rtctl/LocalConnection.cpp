/*
 * Ties the lifetime of a middleware connection to a C++ object. A port first goes through
 * prepareLocalPort; the constructor then compares data types, describes the link in a connector
 * profile and connects, and the destructor disconnects by the id kept from that profile. The local
 * port is held by reference, so it has to outlive the connection.
 */
#include "LocalConnection.h"

#include <coil/Properties.h>
#include <rtm/CORBA_SeqUtil.h>
#include <rtm/InPortBase.h>
#include <rtm/NVUtil.h>
#include <rtm/OutPortBase.h>

#include <iostream>

#include "CorbaFailure.h"
#include "DataTypeMatch.h"
#include "RtctlError.h"

namespace rtctl {
namespace {

void addProperty(RTC::ConnectorProfile& profile, const char* key, const std::string& value) {
  CORBA_SeqUtil::push_back(profile.properties, NVUtil::newNV(key, value.c_str()));
}

}  // namespace

void prepareLocalPort(RTC::PortBase& port) {
  coil::Properties options;
  port.setOwner(RTC::RTObject::_nil(), "rtctl");
  // The direction is known only at run time, so the casts pick the matching init(); a port that is
  // neither kind skips both.
  if (auto* in = dynamic_cast<RTC::InPortBase*>(&port)) in->init(options);
  if (auto* out = dynamic_cast<RTC::OutPortBase*>(&port)) out->init(options);
  port.getPortRef();
}

std::string localDataType(RTC::PortBase& port) {
  RTC::PortProfile_var profile = port.getPortProfile();
  return NVUtil::toString(profile->properties, "dataport.data_type");
}

LocalConnection::LocalConnection(RTC::PortBase& local, const RemotePort& remote,
                                 const std::string& label)
    : m_local(local) {
  const std::string type = localDataType(local);
  // Checked before connect(), so a mismatch leaves nothing to undo.
  if (!sameDataType(type, remote.dataType)) {
    throw RtctlError(ExitStatus::Failed,
                     label + " carries " + (remote.dataType.empty() ? "no data" : remote.dataType) +
                         ", this command handles " + type);
  }
  RTC::ConnectorProfile profile;
  profile.name = CORBA::string_dup("rtctl");
  profile.connector_id = CORBA::string_dup("");
  profile.ports.length(2);
  // Each sequence element releases its reference when the profile is destroyed, hence a duplicate
  // for both ports.
  profile.ports[0] = RTC::PortService::_duplicate(local.getPortRef());
  profile.ports[1] = RTC::PortService::_duplicate(remote.ref.in());
  addProperty(profile, "dataport.dataflow_type", "push");
  addProperty(profile, "dataport.interface_type", "corba_cdr");
  addProperty(profile, "dataport.subscription_type", "flush");
  addProperty(profile, "dataport.data_type", remote.dataType);
  // Room for bursts between two polls of a watching tool.
  addProperty(profile, "dataport.inport.buffer.length", "256");
  const RTC::ReturnCode_t result =
      guarded("connecting to " + label, [&] { return local.connect(profile); });
  if (result != RTC::RTC_OK) {
    throw RtctlError(ExitStatus::Failed,
                     "connecting to " + label + " failed: " + returnCodeText(result));
  }
  // connect() takes the profile in and out: the id went in empty and comes back filled, and the
  // destructor needs it.
  m_id = profile.connector_id.in();
}

LocalConnection::~LocalConnection() {
  try {
    m_local.disconnect(m_id.c_str());
  } catch (const CORBA::Exception& e) {
    // The peer may be gone already; the local side is released either way.
    std::cerr << "rtctl: disconnecting: " << describe(e) << std::endl;
  }
}

}  // namespace rtctl
