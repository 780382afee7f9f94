// The client side of rtctl: the layer's manager (ORB and POA for the local
// ports, nothing registered anywhere), the naming services it has talked to,
// and the remote objects an address leads to.
#ifndef ITINERIX_TOOLS_RTCTL_SESSION_H
#define ITINERIX_TOOLS_RTCTL_SESSION_H

#include <rtm/CorbaNaming.h>
#include <rtm/Manager.h>
#include <rtm/idl/RTCStub.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Address.h"

namespace rtctl {

struct SessionOptions {
  std::string nameServer = "127.0.0.1:2809";
  // Where the local ports listen; empty: the address of this host by which
  // the naming service is reached (127.0.0.1 when that cannot be found).
  std::string endpoint;
  double callTimeout = 10.0;           // seconds per remote call
  std::vector<std::string> tls;        // "corba.ssl.KEY: VALUE" settings (TLS mode)
};

struct ResolvedComponent {
  std::string path;  // full name path in the naming service
  RTC::RTObject_var object;
};

class Session {
 public:
  explicit Session(const SessionOptions& options);
  // Stops the manager; the local ports must be gone by then.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const SessionOptions& options() const { return m_options; }
  CORBA::ORB_ptr orb();
  // The naming service of the address, or --ns; RtctlError (Unreachable)
  // when it does not answer.
  RTC::CorbaNaming& naming(const std::string& nameServer);
  std::string nameServerOf(const Address& address) const;
  // The component the address names; RtctlError NotFound / Unreachable.
  ResolvedComponent resolve(const Address& address);
  // Keeps an object that the ORB may still call into - a local port, which a
  // peer can reach even after its deactivation began - until the ORB has
  // stopped; it is destroyed after that.
  void keepUntilShutdown(std::shared_ptr<void> object);

 private:
  SessionOptions m_options;
  RTC::Manager* m_manager = nullptr;
  std::map<std::string, std::unique_ptr<RTC::CorbaNaming>> m_namings;
  std::vector<std::shared_ptr<void>> m_kept;
};

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_SESSION_H
