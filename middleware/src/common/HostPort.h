// Host and port of an address as the configuration and omniORB write them:
// corba.endpoints, corba.nameservers and the peers omniORB reports.
#ifndef RTM_SRC_COMMON_HOSTPORT_H
#define RTM_SRC_COMMON_HOSTPORT_H

#include <string>

namespace RTC {
namespace detail {

struct HostPort {
  std::string transport;  // "giop:tcp:" or "giop:ssl:" when the address starts with it
  std::string host;       // an IPv6 literal without its brackets; "" names any host
  std::string port;       // "" when the address names none
};

// "host", "host:port", ":port", "[v6]", "[v6]:port" or a bare IPv6 literal
// ("::1", whose colons separate no port), each also after omniORB's
// "giop:tcp:" or "giop:ssl:" ("giop:tcp::2809" is port 2809 on any host).
// An address that is none of these comes back whole as the host.
HostPort splitHostPort(const std::string& address);

// host and port as one address, an IPv6 host in brackets: "[::1]:2809".
std::string joinHostPort(const std::string& host, const std::string& port);

}  // namespace detail
}  // namespace RTC

#endif  // RTM_SRC_COMMON_HOSTPORT_H
