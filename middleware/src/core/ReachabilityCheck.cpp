#include "ReachabilityCheck.h"

#include <coil/stringutil.h>

#include <vector>

#include "ManagerConfig.h"

namespace RTC {
namespace core {
namespace {

// "host", "host:port" or ":port"; the host part.
std::string hostOf(const std::string& address) {
  std::string host = address.substr(0, address.rfind(':'));
  coil::eraseBothEndsBlank(host);
  return host;
}

bool isLoopback(std::string host) {
  coil::normalize(host);
  return host == "localhost" || host.compare(0, 4, "127.") == 0 || host == "::1" ||
         host == "[::1]";
}

std::vector<std::string> listOf(const std::string& text) { return coil::split(text, ",", true); }

}  // namespace

std::string loopbackEndpointWarning(const coil::Properties& config) {
  if (!isYes(config.getProperty("naming.enable", "YES"))) return "";
  std::string endpoints = config.getProperty("corba.endpoints");
  if (endpoints.empty()) endpoints = config.getProperty("corba.endpoint");
  const std::vector<std::string> published = listOf(endpoints);
  if (published.empty()) return "";
  for (const std::string& endpoint : published) {
    if (!isLoopback(hostOf(endpoint))) return "";
  }
  for (const std::string& server : listOf(config.getProperty("corba.nameservers"))) {
    if (!isLoopback(hostOf(server))) {
      return "corba.endpoints \"" + endpoints + "\" is loopback, but the naming service " +
             server +
             " is on another host: the references registered there reach this host only; set "
             "corba.endpoints to an address of this host that the others reach";
    }
  }
  return "";
}

}  // namespace core
}  // namespace RTC
