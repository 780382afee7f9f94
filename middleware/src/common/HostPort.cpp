/*
 * Splits address text into transport, host and port, and joins host and port again, with brackets
 * keeping the colons of an IPv6 host apart from the port's.
 */
#include "HostPort.h"

#include <coil/stringutil.h>

namespace RTC {
namespace detail {
namespace {

const char* const kTransports[] = {"giop:tcp:", "giop:ssl:"};

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

HostPort splitHostPort(const std::string& address) {
  HostPort parts;
  std::string rest = address;
  coil::eraseBothEndsBlank(rest);
  // The transport goes first, as its own colons would upset the search for the port.
  for (const char* transport : kTransports) {
    if (startsWith(rest, transport)) {
      parts.transport = transport;
      rest.erase(0, parts.transport.size());
      break;
    }
  }
  const std::string::size_type close = rest.find(']');
  if (startsWith(rest, "[") && close != std::string::npos) {
    const std::string after = rest.substr(close + 1);
    if (after.empty() || after[0] == ':') {
      // For "[::1]:2809", close is 4, so the host is the 3 characters "::1" and the port is
      // "2809".
      parts.host = rest.substr(1, close - 1);
      if (!after.empty()) parts.port = after.substr(1);
      return parts;
    }
  }
  const std::string::size_type colon = rest.rfind(':');
  // More than one colon means a bare IPv6 literal: in "::1" the first is at 0 and the last at 1,
  // so the text stays whole.
  if (colon == std::string::npos || rest.find(':') != colon || startsWith(rest, "[")) {
    parts.host = rest;
    return parts;
  }
  parts.host = rest.substr(0, colon);
  parts.port = rest.substr(colon + 1);
  return parts;
}

std::string joinHostPort(const std::string& host, const std::string& port) {
  if (host.find(':') != std::string::npos) return "[" + host + "]:" + port;
  return host + ":" + port;
}

}  // namespace detail
}  // namespace RTC
