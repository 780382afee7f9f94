/*
 * Chooses the ORB's transport from the command line: prepareOrbTransport looks for the four
 * arguments that tlsArguments builds. When it finds them it prepares TLS and returns an SSL
 * endpoint prefix, otherwise a TCP one, both ending before the port number.
 */
#include "support/RawOrbTls.h"

#include <cstring>

#include "core/ManagerConfig.h"
#include "core/TlsSettings.h"
#include "core/TlsTransport.h"

namespace itinerix::test {

std::vector<std::string> tlsArguments(const TlsFiles& files) {
  return {"--tls", files.caFile, files.keyFile, files.passwordFile};
}

std::string prepareOrbTransport(int argc, char** argv) {
  RTC::core::keepOpenSslUntilExit();
  // Leaves room for the three files after the flag: with argc 5, only i = 1 is tried.
  for (int i = 1; i + 3 < argc; ++i) {
    if (std::strcmp(argv[i], "--tls") != 0) continue;
    coil::Properties config;
    config.setProperty("corba.ssl.certificate_authority_file", argv[i + 1]);
    config.setProperty("corba.ssl.key_file", argv[i + 2]);
    config.setProperty("corba.ssl.key_file_password_file", argv[i + 3]);
    const RTC::core::TlsSettings settings = RTC::core::readTlsSettings(config);
    if (!settings.error.empty()) RTC::core::failStartup(argv[0], settings.error);
    RTC::core::prepareTls(settings);
    return "giop:ssl:127.0.0.1:";
  }
  RTC::core::quietenUnusedTls("");
  return "giop:tcp:127.0.0.1:";
}

}  // namespace itinerix::test
