#include "OrbSetup.h"

#include <rtm/SystemLogger.h>

#include <cstdlib>
#include <iostream>

#include "common/ExceptionText.h"
#include "common/Orb.h"

namespace RTC {
namespace core {

Orb startOrb(const std::string& program, const coil::Properties& config) {
  Logger rtclog("manager");
  std::vector<std::string> storage{program};
  for (const std::string& arg : orbArguments(config)) storage.push_back(arg);
  std::vector<char*> argv;
  for (std::string& arg : storage) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  int argc = static_cast<int>(storage.size());
  Orb result;
  try {
    result.orb = CORBA::ORB_init(argc, argv.data());
    CORBA::Object_var object = result.orb->resolve_initial_references("RootPOA");
    result.poa = PortableServer::POA::_narrow(object);
    result.poaManager = result.poa->the_POAManager();
  } catch (...) {
    const std::string message = "ORB initialisation failed (corba.args \"" +
                                config.getProperty("corba.args") + "\", corba.endpoints \"" +
                                config.getProperty("corba.endpoints") +
                                "\"): " + detail::describeCurrentException();
    std::cerr << program << ": " << message << std::endl;
    std::exit(EXIT_FAILURE);
  }
  for (int i = 1; i < argc; ++i)
    RTC_WARN(("corba.args: \"%s\" is not an ORB option; ignored", argv[i]));
  detail::setOrb(result.orb, result.poa);
  return result;
}

}  // namespace core
}  // namespace RTC
