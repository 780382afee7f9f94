// Where a component (and optionally one of its ports) is found:
//
//   [HOST:PORT/]NAME[:PORT_NAME]
//
// NAME is a path in the naming service ("host.host_cxt/Itinerix0.rtc"), or
// a bare instance name ("Itinerix0"), looked up in the whole tree. A leading
// HOST:PORT/ names the naming service instead of --ns.
#ifndef ITINERIX_TOOLS_RTCTL_ADDRESS_H
#define ITINERIX_TOOLS_RTCTL_ADDRESS_H

#include <string>

namespace rtctl {

struct Address {
  std::string nameServer;  // empty: the --ns default
  std::string name;        // path or bare instance name
  std::string port;        // empty when not given
  // A name path rather than a bare instance name: it holds '/' or ends in ".rtc".
  bool isPath() const;
  // As the user would write it, for messages.
  std::string text() const;
};

// Throws RtctlError (Usage) for an empty name or port, and for a naming
// service that checkNameServer refuses.
Address parseAddress(const std::string& text);

// Throws RtctlError (Usage) naming what (such as "--ns") unless text is
// HOST[:PORT]: a host without blanks or '/' (an IPv6 one in brackets) and a
// port from 1 to 65535 (the naming service's 2809 when left out).
void checkNameServer(const std::string& text, const std::string& what);

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_ADDRESS_H
