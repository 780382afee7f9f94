#include <coil/stringutil.h>

#include <sstream>

#include "ManagerConfig.h"
#include "OrbSetup.h"

namespace RTC {
namespace core {

std::vector<std::string> orbArguments(const coil::Properties& config) {
  std::vector<std::string> args;
  std::istringstream words(config.getProperty("corba.args"));
  for (std::string word; words >> word;) args.push_back(word);

  std::string endpoints = config.getProperty("corba.endpoints");
  if (endpoints.empty()) endpoints = config.getProperty("corba.endpoint");
  for (const std::string& endpoint : coil::split(endpoints, ",", true)) {
    if (endpoint == "all") {
      args.push_back("-ORBendPointPublish");
      args.push_back("all(addr)");
    } else if (endpoint.compare(0, 5, "giop:") == 0) {
      args.push_back("-ORBendPoint");
      args.push_back(endpoint);
    } else {
      args.push_back("-ORBendPoint");
      args.push_back("giop:tcp:" +
                     (endpoint.find(':') == std::string::npos ? endpoint + ":" : endpoint));
    }
  }
  // A master manager also listens where slaves and tools look for it.
  if (isYes(config.getProperty("manager.is_master"))) {
    const std::string master = config.getProperty("corba.master_manager");
    const std::string::size_type colon = master.rfind(':');
    args.push_back("-ORBendPoint");
    args.push_back("giop:tcp::" +
                   (colon == std::string::npos ? std::string("2810") : master.substr(colon + 1)));
  }
  return args;
}

}  // namespace core
}  // namespace RTC
