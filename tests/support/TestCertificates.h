// Throw-away certificates for TLS tests and benchmarks, made with the openssl
// command line in a directory of the caller's: a CA, process certificates it
// signs (certificate and encrypted key in one PEM file, as corba.ssl.key_file
// takes them) and self-signed ones. Never committed, never reused.
#ifndef ITINERIX_TESTS_SUPPORT_TESTCERTIFICATES_H
#define ITINERIX_TESTS_SUPPORT_TESTCERTIFICATES_H

#include <string>
#include <vector>

namespace itinerix::test {

class TestCertificates {
 public:
  // Makes the CA "CN=<name> CA" in dir, and the file holding the password of
  // every key issued here; std::runtime_error when openssl fails.
  TestCertificates(const std::string& dir, const std::string& name);

  // The CA certificate (corba.ssl.certificate_authority_file).
  const std::string& caFile() const { return m_caFile; }
  // The keys' password, one line (corba.ssl.key_file_password_file).
  const std::string& passwordFile() const { return m_passwordFile; }

  // A certificate with subject CN=commonName signed by this CA, its key
  // encrypted with the password; the PEM file's path.
  std::string issue(const std::string& commonName) const;
  // The same, signed by the certificate itself.
  std::string selfSigned(const std::string& commonName) const;

  // The "corba.ssl.KEY: value" settings of a process in TLS mode under this
  // CA presenting keyFile, and the same as -o options.
  std::vector<std::string> settings(const std::string& keyFile) const;
  std::vector<std::string> options(const std::string& keyFile) const;

 private:
  std::string m_dir;
  std::string m_caKey;
  std::string m_caFile;
  std::string m_passwordFile;
};

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_TESTCERTIFICATES_H
