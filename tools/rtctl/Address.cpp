#include "Address.h"

#include "RtctlError.h"

namespace rtctl {

bool Address::isPath() const {
  const std::string suffix = ".rtc";
  if (name.find('/') != std::string::npos) return true;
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
    rest.erase(0, slash + 1);
  }
  const std::string::size_type lastSlash = rest.rfind('/');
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

}  // namespace rtctl
