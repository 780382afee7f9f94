/*
 * Splits the text a user types into naming service, component name and port, and rejects malformed
 * input with a Usage error. The naming service is cut off the front first, then the port off the
 * end, and what remains is the name.
 */
#include "Address.h"

#include "RtctlError.h"

namespace rtctl {

bool Address::isPath() const {
  const std::string suffix = ".rtc";
  if (name.find('/') != std::string::npos) return true;
  // The size must exceed the suffix, so ".rtc" alone counts as a bare instance name.
  return name.size() > suffix.size() &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Address::text() const {
  std::string result = nameServer.empty() ? name : nameServer + "/" + name;
  return port.empty() ? result : result + ":" + port;
}

Address parseAddress(const std::string& text) {
  Address address;
  std::string rest = text;
  if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
  // A first path segment holding ':' is the naming service.
  const std::string::size_type slash = rest.find('/');
  if (slash != std::string::npos && rest.substr(0, slash).find(':') != std::string::npos) {
    address.nameServer = rest.substr(0, slash);
    checkNameServer(address.nameServer, "\"" + text + "\"");
    rest.erase(0, slash + 1);
  }
  const std::string::size_type lastSlash = rest.rfind('/');
  // Searching from the last '/' leaves colons in earlier segments to the name.
  // "localhost:2809/host.host_cxt/Itinerix0.rtc:goal" has lost "localhost:2809/" by now and gives
  // port "goal".
  const std::string::size_type colon =
      rest.find(':', lastSlash == std::string::npos ? 0 : lastSlash);
  if (colon != std::string::npos) {
    address.port = rest.substr(colon + 1);
    rest.erase(colon);
    if (address.port.empty())
      throw RtctlError(ExitStatus::Usage, "\"" + text + "\": empty port name after ':'");
  }
  address.name = rest;
  if (address.name.empty())
    throw RtctlError(ExitStatus::Usage, "\"" + text + "\": no component name");
  return address;
}

void checkNameServer(const std::string& text, const std::string& what) {
  // An IPv6 host is bracketed: its colons are no port separator.
  const std::string::size_type bracket = text.rfind(']');
  std::string::size_type colon = text.rfind(':');
  // In "[::1]" the last colon (3) lies before the bracket (4), so there is no port; in
  // "[::1]:2809" it follows the bracket and splits off 2809.
  if (bracket != std::string::npos && colon < bracket) colon = std::string::npos;
  const std::string host = text.substr(0, colon);
  const std::string port = colon == std::string::npos ? "" : text.substr(colon + 1);
  const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
  bool good = !host.empty() && host.find_first_of(" \t/") == std::string::npos &&
              (bracketed || host.find_first_of(":[]") == std::string::npos);
  if (good && colon != std::string::npos) {
    // The length and digit tests run before std::stol, which therefore neither throws nor
    // overflows.
    good = !port.empty() && port.size() <= 5 &&
           port.find_first_not_of("0123456789") == std::string::npos && std::stol(port) >= 1 &&
           std::stol(port) <= 65535;
  }
  if (!good) {
    throw RtctlError(ExitStatus::Usage, what + ": naming service \"" + text +
                                            "\" is not HOST[:PORT] (for example 127.0.0.1:2809)");
  }
}

}  // namespace rtctl
