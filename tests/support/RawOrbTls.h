// TLS for the test peers and benchmark servers that start their ORB
// themselves: "--tls CA_FILE KEY_FILE PASSWORD_FILE" on their command line
// sets the ORB up as the layer's TLS mode does.
#ifndef ITINERIX_TESTS_SUPPORT_RAWORBTLS_H
#define ITINERIX_TESTS_SUPPORT_RAWORBTLS_H

#include <string>
#include <vector>

namespace itinerix::test {

struct TlsFiles {
  std::string caFile;
  std::string keyFile;
  std::string passwordFile;
};

// The options that hand files to such a process.
std::vector<std::string> tlsArguments(const TlsFiles& files);

// Before ORB_init: with "--tls ..." in argv, the TLS context from those files
// (a line on stderr and exit status 1 when they are unusable); the endpoint
// to listen on, "giop:ssl:127.0.0.1:" or "giop:tcp:127.0.0.1:".
std::string prepareOrbTransport(int argc, char** argv);

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_RAWORBTLS_H
