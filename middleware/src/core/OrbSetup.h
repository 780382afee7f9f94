// The process's ORB: its arguments from corba.args and corba.endpoints,
// its initialisation and the root POA.
#ifndef RTM_SRC_CORE_ORBSETUP_H
#define RTM_SRC_CORE_ORBSETUP_H

#include <coil/Properties.h>
#include <omniORB4/CORBA.h>

#include <string>
#include <vector>

namespace RTC {
namespace core {

// ORB_init arguments: corba.args split at blanks, then one -ORBendPoint per
// entry of corba.endpoints (or the older corba.endpoint): "host:port",
// ":port", "host" or a full "giop:..." address; "all" publishes every
// interface. A master manager (manager.is_master) adds the port of
// corba.master_manager. tls: the process runs in TLS mode
// (TlsSettings::enabled), where these entries listen with TLS.
std::vector<std::string> orbArguments(const coil::Properties& config, bool tls);

struct Orb {
  CORBA::ORB_var orb;
  PortableServer::POA_var poa;
  PortableServer::POAManager_var poaManager;
};

// Starts the ORB from config and publishes it to the layer (detail::setOrb).
// Its GIOP buffers hold corba.giop_buffer_size octets. Arguments the ORB does
// not take are logged and ignored. A bad buffer size or a failed
// initialisation ends the process with one line naming the settings.
Orb startOrb(const std::string& program, const coil::Properties& config);

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_ORBSETUP_H
