/*
 * Drives the openssl command line to make a CA, keys and certificates as files in one directory.
 * The constructor must finish first, as it writes the password file and the CA pair that issue()
 * reads. The path of a PEM file made here then goes to settings() or options(), which turn it into
 * the configuration of a process.
 */
#include "support/TestCertificates.h"

#include <fstream>
#include <stdexcept>

#include "support/ChildProcess.h"

namespace itinerix::test {
namespace {

constexpr const char* kPassword = "test-only password";

void openssl(std::vector<std::string> args) {
  args.insert(args.begin(), "openssl");
  // Inserted last, so env comes first and looks openssl up in PATH; args[2] is then the
  // subcommand, such as "req", for the error text.
  args.insert(args.begin(), "/usr/bin/env");
  ChildProcess child(ChildLaunch{args, {}, Captured::kBoth, ""});
  const int status = child.waitForExit(Seconds(30));
  if (status != 0) {
    throw std::runtime_error("openssl " + args[2] + " failed (status " + std::to_string(status) +
                             "): " + child.log());
  }
}

void concatenate(const std::string& first, const std::string& second, const std::string& out) {
  std::ofstream file(out, std::ios::binary);
  // Inserting an unreadable or empty input sets failbit on file, so the check below catches a
  // missing part as well as a failed write.
  file << std::ifstream(first, std::ios::binary).rdbuf()
       << std::ifstream(second, std::ios::binary).rdbuf();
  if (!file) throw std::runtime_error("cannot write " + out);
}

}  // namespace

TestCertificates::TestCertificates(const std::string& dir, const std::string& name)
    : m_dir(dir),
      m_caKey(dir + "/" + name + "-ca.key"),
      m_caFile(dir + "/" + name + "-ca.pem"),
      m_passwordFile(dir + "/" + name + ".password") {
  std::ofstream(m_passwordFile) << kPassword << "\n";
  // -nodes leaves the CA key unencrypted, so issue() can sign without handing over a password.
  openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
           "-keyout", m_caKey, "-out", m_caFile, "-days", "1", "-subj", "/CN=" + name + " CA"});
}

std::string TestCertificates::issue(const std::string& commonName) const {
  const std::string base = m_dir + "/" + commonName;
  // The encrypted key and a request come first, then the CA signs the request. File names derive
  // from commonName, so a repeated name overwrites the earlier files.
  openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-passout",
           "file:" + m_passwordFile, "-keyout", base + ".key", "-out", base + ".csr", "-subj",
           "/CN=" + commonName});
  openssl({"x509", "-req", "-in", base + ".csr", "-CA", m_caFile, "-CAkey", m_caKey,
           "-CAcreateserial", "-out", base + ".crt", "-days", "1"});
  concatenate(base + ".crt", base + ".key", base + ".pem");
  return base + ".pem";
}

std::string TestCertificates::selfSigned(const std::string& commonName) const {
  const std::string base = m_dir + "/" + commonName;
  openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-passout",
           "file:" + m_passwordFile, "-keyout", base + ".key", "-out", base + ".crt", "-days", "1",
           "-subj", "/CN=" + commonName});
  concatenate(base + ".crt", base + ".key", base + ".pem");
  return base + ".pem";
}

std::vector<std::string> TestCertificates::settings(const std::string& keyFile) const {
  return {"corba.ssl.certificate_authority_file: " + m_caFile, "corba.ssl.key_file: " + keyFile,
          "corba.ssl.key_file_password_file: " + m_passwordFile};
}

std::vector<std::string> TestCertificates::options(const std::string& keyFile) const {
  std::vector<std::string> args;
  for (const std::string& setting : settings(keyFile)) {
    args.push_back("-o");
    args.push_back(setting);
  }
  return args;
}

}  // namespace itinerix::test
