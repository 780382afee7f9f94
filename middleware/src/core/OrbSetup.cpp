/*
 * Builds the process's ORB from the configuration and hands it to the rest of the layer.
 * startOrb() deals with the buffer size and the TLS settings before it calls ORB_init, and ends
 * the process through failStartup() when either is bad. After ORB_init it fetches the root POA and
 * its manager, logs the arguments the ORB did not take and publishes the result with
 * detail::setOrb().
 */
#include "OrbSetup.h"

#include <omniORB4/internal/giopStream.h>
#include <rtm/SystemLogger.h>

#include <cstdlib>
#include <iostream>

#include "GiopBufferSize.h"
#include "ManagerConfig.h"
#include "TlsSettings.h"
#include "TlsTransport.h"
#include "common/ExceptionText.h"
#include "common/Orb.h"

namespace RTC {
namespace core {

Orb startOrb(const std::string& program, const coil::Properties& config) {
  Logger rtclog("manager");
  keepOpenSslUntilExit();
  const std::string bufferText = config.getProperty(kGiopBufferSizeKey, kDefaultGiopBufferSize);
  const std::optional<std::uint32_t> bufferSize = parseGiopBufferSize(bufferText);
  if (!bufferSize) failStartup(program, badGiopBufferSizeText(bufferText));
  // Every buffer the ORB makes takes this size: set before ORB_init, so that
  // none is made at omniORB's 8192. omniORB (4.2) has no ORB option for it,
  // only this public static of its stream class.
  omni::giopStream::bufferSize = *bufferSize;
  const TlsSettings tls = readTlsSettings(config);
  if (!tls.error.empty()) failStartup(program, tls.error);
  if (tls.enabled) {
    if (passwordOnCommandLine()) {
      RTC_WARN(
          ("corba.ssl.key_file_password on the command line is visible to every user of "
           "this machine; name a file only its owner can read in "
           "corba.ssl.key_file_password_file instead"));
    }
    prepareTls(tls);
  } else {
    quietenUnusedTls(config.getProperty("corba.args"));
  }
  std::vector<std::string> storage{program};
  for (const std::string& arg : orbArguments(config, tls.enabled)) storage.push_back(arg);
  std::vector<char*> argv;
  // Pointers are taken only once storage is complete: a later push_back could move the strings and
  // leave argv dangling.
  for (std::string& arg : storage) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  // Excludes the closing null pointer. ORB_init takes its own options out of argv and lowers argc:
  // with one -ORBendPoint and its value argc goes from 3 to 1, and the loop over the leftovers
  // reports nothing.
  int argc = static_cast<int>(storage.size());
  Orb result;
  try {
    result.orb = CORBA::ORB_init(argc, argv.data());
    if (tls.enabled) releaseOpenSslStateOfOrbThreads();
    CORBA::Object_var object = result.orb->resolve_initial_references("RootPOA");
    result.poa = PortableServer::POA::_narrow(object);
    // The manager is not activated here; a POA manager starts in the holding state, so requests
    // wait until it is activated.
    result.poaManager = result.poa->the_POAManager();
  } catch (...) {
    const std::string message = "ORB initialisation failed (corba.args \"" +
                                config.getProperty("corba.args") + "\", corba.endpoints \"" +
                                config.getProperty("corba.endpoints") +
                                "\"): " + detail::describeCurrentException();
    failStartup(program, message);
  }
  RTC_DEBUG(("GIOP buffers of %u octets", static_cast<unsigned>(omni::giopStream::bufferSize)));
  for (int i = 1; i < argc; ++i)
    RTC_WARN(("corba.args: \"%s\" is not an ORB option; ignored", argv[i]));
  if (tls.enabled) {
    installTlsChecks(config.getProperty("corba.nameservers"));
    RTC_INFO(("TLS mode: callers need a certificate of %s; this process presents %s",
              tls.caFile.c_str(), tls.keyFile.c_str()));
  }
  detail::setOrb(result.orb, result.poa);
  return result;
}

}  // namespace core
}  // namespace RTC
