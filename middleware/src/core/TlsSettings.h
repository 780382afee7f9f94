// TLS mode: the corba.ssl.* settings and their check before the ORB starts.
#ifndef RTM_SRC_CORE_TLSSETTINGS_H
#define RTM_SRC_CORE_TLSSETTINGS_H

#include <coil/Properties.h>

#include <string>

namespace RTC {
namespace core {

struct TlsSettings {
  bool enabled = false;
  std::string caFile;    // corba.ssl.certificate_authority_file
  std::string keyFile;   // corba.ssl.key_file: certificate and private key, PEM
  std::string password;  // corba.ssl.key_file_password, or the first line of
                         // corba.ssl.key_file_password_file
  // Empty when the settings are usable; else one line naming the key, the
  // file and the problem.
  std::string error;
};

// Whether any corba.ssl.* key is set: the process then runs in TLS mode.
bool tlsRequested(const coil::Properties& config);

// Reads and checks the settings: both files readable PEM, the password
// opening the private key, the key matching the certificate.
TlsSettings readTlsSettings(const coil::Properties& config);

// The configuration as others may read it: without corba.ssl.key_file_password.
coil::Properties withoutSecrets(const coil::Properties& config);

// Whether this process's own command line (what every local user reads in
// /proc) holds corba.ssl.key_file_password.
bool passwordOnCommandLine();

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_TLSSETTINGS_H
