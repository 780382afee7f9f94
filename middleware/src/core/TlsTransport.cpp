#include "TlsTransport.h"

#include <coil/stringutil.h>
#include <netdb.h>
#include <omniORB4/CORBA.h>
#include <omniORB4/omniInterceptors.h>
#include <omniORB4/sslContext.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <rtm/SystemLogger.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "common/HostPort.h"

namespace RTC {
namespace core {
namespace {

constexpr const char* kPlainPrefix = "giop:tcp:";
constexpr const char* kDefaultNamingPort = "2809";

Logger& tlsLog() {
  static Logger logger("tls");
  return logger;
}

// sslContext keeps the pointers; the strings live as long as the process.
TlsSettings& keptSettings() {
  static TlsSettings settings;
  return settings;
}

struct NamingAddresses {
  std::mutex mutex;
  std::set<std::string> allowed;  // "numeric-host:port"
};

NamingAddresses& namingAddresses() {
  static NamingAddresses addresses;
  return addresses;
}

// Every numeric address an address resolves to, as "address:port"; an
// address without host or port means what corbaloc takes for it.
std::set<std::string> numericAddresses(const detail::HostPort& address) {
  const std::string host = address.host.empty() ? "localhost" : address.host;
  const std::string port = address.port.empty() ? kDefaultNamingPort : address.port;
  std::set<std::string> result;
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return result;
  for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    char text[NI_MAXHOST];
    if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0,
                    NI_NUMERICHOST) == 0) {
      result.insert(std::string(text) + ":" + port);
    }
  }
  freeaddrinfo(found);
  return result;
}

std::string peerOf(const SSL* ssl) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int fd = SSL_get_fd(ssl);
  if (fd < 0 || getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return "an unknown peer";
  char host[NI_MAXHOST];
  char port[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, port,
                  sizeof port, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return "an unknown peer";
  return std::string(host) + ":" + port;
}

std::string subjectOf(const X509* cert) {
  if (cert == nullptr) return "no certificate";
  char* text = X509_NAME_oneline(X509_get_subject_name(cert), nullptr, 0);
  std::string subject = text != nullptr ? text : "an unreadable subject";
  OPENSSL_free(text);
  return subject;
}

// Per handshake, on the thread that runs it: why a certificate was refused,
// for the line that follows, and whether that line is written already.
thread_local std::string t_verifyFailure;
thread_local bool t_failureLogged = false;

int verifyCertificate(int preverified, X509_STORE_CTX* store) {
  if (preverified == 0 && t_verifyFailure.empty()) {
    t_verifyFailure = "certificate \"" + subjectOf(X509_STORE_CTX_get_current_cert(store)) +
                      "\": " + X509_verify_cert_error_string(X509_STORE_CTX_get_error(store));
  }
  return preverified;
}

void logFailure(const SSL* ssl, bool refusedHere, const char* cause) {
  if (t_failureLogged) return;
  t_failureLogged = true;
  Logger& rtclog = tlsLog();
  const std::string reason = t_verifyFailure.empty() ? "" : " (" + t_verifyFailure + ")";
  const char* side = SSL_is_server(const_cast<SSL*>(ssl)) ? "caller" : "peer";
  if (refusedHere) {
    RTC_WARN(("refused %s %s: %s%s", side, peerOf(ssl).c_str(), cause, reason.c_str()));
  } else {
    RTC_WARN(("%s %s refused this process: %s", side, peerOf(ssl).c_str(), cause));
  }
}

// A caller's subject once its handshake is done, and one line per failed
// handshake on either side: the fatal alert this process sends or receives,
// or the handshake's end when the peer does not speak TLS at all.
void watchHandshake(const SSL* ssl, int where, int value) {
  if ((where & SSL_CB_HANDSHAKE_START) != 0) {
    t_verifyFailure.clear();
    t_failureLogged = false;
  } else if ((where & SSL_CB_HANDSHAKE_DONE) != 0) {
    if (!SSL_is_server(const_cast<SSL*>(ssl))) return;
    Logger& rtclog = tlsLog();
    RTC_INFO(
        ("caller %s: %s", peerOf(ssl).c_str(), subjectOf(SSL_get0_peer_certificate(ssl)).c_str()));
  } else if ((where & SSL_CB_ALERT) != 0) {
    if (std::string(SSL_alert_type_string(value)) != "F") return;
    // OpenSSL's own reason is more telling than the alert's name
    // ("peer did not return a certificate" for "certificate required").
    const char* cause = ERR_reason_error_string(ERR_peek_last_error());
    const bool sent = (where & SSL_CB_WRITE) != 0;
    logFailure(ssl, sent, sent && cause != nullptr ? cause : SSL_alert_desc_string_long(value));
  } else if ((where & SSL_CB_EXIT) != 0 && value <= 0 && ERR_peek_last_error() != 0) {
    // A failure, not a handshake waiting for more bytes.
    const unsigned long error = ERR_peek_last_error();
    const char* cause = ERR_GET_REASON(error) == SSL_R_WRONG_VERSION_NUMBER
                            ? "it does not speak TLS"
                            : ERR_reason_error_string(error);
    logFailure(ssl, true, cause != nullptr ? cause : "handshake failed");
  }
}

CORBA::Boolean refusePlainCalls(omni::omniInterceptors::clientOpenConnection_T::info_T& info) {
  const std::string peer = info.peeraddress() != nullptr ? info.peeraddress() : "";
  const detail::HostPort called = detail::splitHostPort(peer);
  if (called.transport != kPlainPrefix) return true;
  // Resolved before the lock: a slow resolver must not hold up the other
  // threads that open connections.
  const std::set<std::string> addresses = numericAddresses(called);
  NamingAddresses& naming = namingAddresses();
  {
    std::lock_guard<std::mutex> lock(naming.mutex);
    for (const std::string& address : addresses) {
      if (naming.allowed.count(address) != 0) return true;
    }
  }
  Logger& rtclog = tlsLog();
  RTC_ERROR(
      ("refused to call %s without TLS (only the naming service is called in plain "
       "TCP)",
       peer.c_str()));
  info.reject = true;
  info.why = "a process in TLS mode calls its peers over TLS only";
  return true;
}

// The thread's OpenSSL state goes before the ORB counts the thread as
// finished, so that no thread is still freeing it while the process ends.
void releaseOpenSslState(omni::omniInterceptors::createThread_T::info_T& thread) {
  thread.run();
  OPENSSL_thread_stop();
}

void dropUnusedTlsWarning(const char* message) {
  if (std::strstr(message, "SSL CA certificate location is not set") != nullptr) return;
  std::fputs(message, stderr);
}

}  // namespace

void quietenUnusedTls(const std::string& corbaArgs) {
  if (corbaArgs.find("-ORBtraceFile") != std::string::npos) return;
  omniORB::setLogFunction(dropUnusedTlsWarning);
}

void keepOpenSslUntilExit() {
  OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}

void prepareTls(const TlsSettings& settings) {
  TlsSettings& kept = keptSettings();
  kept = settings;
  sslContext::certificate_authority_file = kept.caFile.c_str();
  sslContext::key_file = kept.keyFile.c_str();
  // omniORB loads the private key only when a password is set, even for a
  // key that is not encrypted.
  sslContext::key_file_password = kept.password.c_str();
  sslContext::verify_mode = SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT;
  sslContext::verify_callback = verifyCertificate;
  sslContext::info_callback = watchHandshake;
  sslContext::full_peerdetails = false;
}

void releaseOpenSslStateOfOrbThreads() {
  omniORB::getInterceptors()->createThread.add(releaseOpenSslState);
}

void installTlsChecks(const std::string& nameServers) {
  std::set<std::string> allowed;
  for (const std::string& server : coil::split(nameServers, ",", true)) {
    const std::set<std::string> addresses = numericAddresses(detail::splitHostPort(server));
    allowed.insert(addresses.begin(), addresses.end());
  }
  {
    NamingAddresses& naming = namingAddresses();
    std::lock_guard<std::mutex> lock(naming.mutex);
    naming.allowed.insert(allowed.begin(), allowed.end());
  }
  omni::omniInterceptors* interceptors = omniORB::getInterceptors();
  interceptors->clientOpenConnection.add(refusePlainCalls);
}

}  // namespace core
}  // namespace RTC
