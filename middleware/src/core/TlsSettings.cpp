/*
 * Decides whether TLS is wanted, gathers its settings and tries the files with OpenSSL, so that a
 * mistake shows up as one readable line instead of a failed handshake. readTlsSettings runs the
 * steps in order: password source, CA file, then key file, stopping at the first problem. The
 * check functions return an empty string for success. They also clear OpenSSL's per-thread error
 * queue, because code that later peeks at it would take a leftover for its own failure.
 */
#include "TlsSettings.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace RTC {
namespace core {
namespace {

constexpr const char* kCaKey = "corba.ssl.certificate_authority_file";
constexpr const char* kKeyFileKey = "corba.ssl.key_file";
constexpr const char* kPasswordKey = "corba.ssl.key_file_password";
constexpr const char* kPasswordFileKey = "corba.ssl.key_file_password_file";

// These deleters let the unique_ptr types below release OpenSSL objects on every return path.
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct X509Free {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
typedef std::unique_ptr<BIO, BioFree> Bio;
typedef std::unique_ptr<X509, X509Free> Certificate;
typedef std::unique_ptr<EVP_PKEY, KeyFree> PrivateKey;

std::string problem(const char* key, const std::string& file, const std::string& what) {
  return std::string(key) + ": " + file + ": " + what;
}

// The first certificate of a PEM file, or null with one line naming the key,
// the file and the problem.
Certificate readCertificate(const char* key, const std::string& file, std::string& error) {
  if (file.empty()) {
    error = std::string(key) + " is not set (TLS mode needs it)";
    return nullptr;
  }
  // Reset so that the message cannot quote an error left by an earlier call.
  errno = 0;
  Bio bio(BIO_new_file(file.c_str(), "r"));
  if (!bio) {
    error = problem(key, file, std::string("cannot be read (") + std::strerror(errno) + ")");
    ERR_clear_error();
    return nullptr;
  }
  Certificate cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  ERR_clear_error();
  if (!cert) error = problem(key, file, "holds no PEM certificate");
  return cert;
}

// OpenSSL calls this for an encrypted key; size is the buffer's capacity, and the result is the
// password's length, without a terminator. A password that does not fit is answered with 0 rather
// than cut short.
int passwordCallback(char* buffer, int size, int, void* data) {
  const std::string* password = static_cast<const std::string*>(data);
  if (size <= 0 || password->size() > static_cast<std::size_t>(size)) return 0;
  std::memcpy(buffer, password->data(), password->size());
  return static_cast<int>(password->size());
}

std::string checkCertificateAuthority(const std::string& file) {
  std::string error;
  readCertificate(kCaKey, file, error);
  return error;
}

// password is taken by value because the callback's data pointer is not const.
std::string checkKeyFile(const std::string& file, std::string password) {
  std::string error;
  const Certificate cert = readCertificate(kKeyFileKey, file, error);
  if (!cert) return error;
  // Opened a second time so that the key search starts at the top again: certificate and key may
  // stand in either order in the file.
  Bio bio(BIO_new_file(file.c_str(), "r"));
  PrivateKey key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, passwordCallback, &password)
                     : nullptr);
  ERR_clear_error();
  if (!key) {
    return problem(kKeyFileKey, file,
                   "no private key opens with the given password (wrong or missing " +
                       std::string(kPasswordKey) + ")");
  }
  const bool matches = X509_check_private_key(cert.get(), key.get()) == 1;
  ERR_clear_error();
  if (!matches) return problem(kKeyFileKey, file, "the private key does not match the certificate");
  return std::string();
}

}  // namespace

bool tlsRequested(const coil::Properties& config) {
  const coil::Properties* node = config.findNode("corba.ssl");
  if (node == nullptr) return false;
  // Keys with an empty value do not count, so a configuration that lists corba.ssl.key_file with
  // no value stays in plain mode.
  for (const std::string& key : node->propertyNames()) {
    if (!node->getProperty(key).empty()) return true;
  }
  return false;
}

TlsSettings readTlsSettings(const coil::Properties& config) {
  TlsSettings settings;
  settings.enabled = tlsRequested(config);
  // In plain mode error stays empty too, so callers need enabled to tell "not used" from "usable".
  if (!settings.enabled) return settings;
  settings.caFile = config.getProperty(kCaKey);
  settings.keyFile = config.getProperty(kKeyFileKey);
  settings.password = config.getProperty(kPasswordKey);
  const std::string passwordFile = config.getProperty(kPasswordFileKey);
  if (!passwordFile.empty()) {
    // Refused before the password file is opened, so neither source silently wins.
    if (!settings.password.empty()) {
      settings.error = std::string(kPasswordKey) + " and " + kPasswordFileKey + " are both set; " +
                       "keep only " + kPasswordFileKey;
      return settings;
    }
    errno = 0;
    std::ifstream in(passwordFile);
    if (!in) {
      settings.error = problem(kPasswordFileKey, passwordFile,
                               std::string("cannot be read (") + std::strerror(errno) + ")");
      return settings;
    }
    // Only the first line counts, and getline removes just the "\n". A file with Windows line ends
    // yields "abc\r", whose last character is dropped below; other blanks stay part of the
    // password.
    std::getline(in, settings.password);
    if (!settings.password.empty() && settings.password.back() == '\r')
      settings.password.pop_back();
  }
  settings.error = checkCertificateAuthority(settings.caFile);
  if (settings.error.empty()) settings.error = checkKeyFile(settings.keyFile, settings.password);
  return settings;
}

bool passwordOnCommandLine() {
  // The kernel separates the arguments with NUL bytes, so the text is read as binary into one
  // string and searched across all arguments.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string key = kPasswordKey;
  for (std::string::size_type at = line.find(key); at != std::string::npos;
       at = line.find(key, at + 1)) {
    // The password key is also the beginning of the password file key, so the five characters
    // after a match decide: "_file" names only a file and the search goes on, while anything else,
    // such as ":abc", is the password itself.
    if (line.compare(at + key.size(), 5, "_file") != 0) return true;
  }
  return false;
}

coil::Properties withoutSecrets(const coil::Properties& config) {
  // Works on a copy, as the caller's configuration still needs the password.
  coil::Properties shown(config);
  if (coil::Properties* ssl = shown.findNode("corba.ssl")) {
    // removeNode detaches the node and leaves its deletion to the caller. The password file key is
    // a separate node and stays visible.
    delete ssl->removeNode("key_file_password");
  }
  return shown;
}

}  // namespace core
}  // namespace RTC
