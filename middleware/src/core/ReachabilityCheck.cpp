/*
 * Compares the configured endpoints with the configured naming services and words a warning when
 * the two do not fit together. Both lists are split at commas and each entry is reduced to its
 * host before the loopback test. Nothing is resolved or contacted: the decision rests on the text
 * alone.
 */
#include "ReachabilityCheck.h"

#include <coil/stringutil.h>

#include <vector>

#include "ManagerConfig.h"
#include "common/HostPort.h"

namespace RTC {
namespace core {
namespace {

bool isLoopback(std::string host) {
  coil::normalize(host);
  // The prefix covers all of 127.x.x.x, not just 127.0.0.1. An empty host is not loopback here;
  // each caller gives it its own meaning.
  return host == "localhost" || host.compare(0, 4, "127.") == 0 || host == "::1";
}

// An endpoint that names no host listens on every interface.
bool isLoopbackEndpoint(const std::string& endpoint) {
  return isLoopback(detail::splitHostPort(endpoint).host);
}

// A naming service that names no host is corbaloc's localhost.
bool isLocalNamingService(const std::string& server) {
  const std::string host = detail::splitHostPort(server).host;
  return host.empty() || isLoopback(host);
}

std::vector<std::string> listOf(const std::string& text) { return coil::split(text, ",", true); }

}  // namespace

std::string loopbackEndpointWarning(const coil::Properties& config) {
  if (!isYes(config.getProperty("naming.enable", "YES"))) return "";
  std::string endpoints = config.getProperty("corba.endpoints");
  // The singular key counts only when the plural one is empty.
  if (endpoints.empty()) endpoints = config.getProperty("corba.endpoint");
  const std::vector<std::string> published = listOf(endpoints);
  if (published.empty()) return "";
  for (const std::string& endpoint : published) {
    // One endpoint beyond loopback is enough to drop the warning.
    if (!isLoopbackEndpoint(endpoint)) return "";
  }
  for (const std::string& server : listOf(config.getProperty("corba.nameservers"))) {
    if (!isLocalNamingService(server)) {
      // Only the first remote naming service is named, as one line is returned.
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
