#include <coil/stringutil.h>

#include <cctype>

#include "ManagerConfig.h"
#include "OrbSetup.h"
#include "common/HostPort.h"

namespace RTC {
namespace core {
namespace {

// corba.args split at blanks; a double-quoted run keeps its blanks and loses
// its quotes, so that -ORBclientTransportRule "* ssl, tcp" passes one rule.
std::vector<std::string> splitArguments(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace

std::vector<std::string> orbArguments(const coil::Properties& config, bool tls) {
  // In TLS mode a host or port entry listens with TLS; only a full
  // "giop:tcp:..." entry or an -ORBendPoint of corba.args opens plain TCP.
  const std::string transport = tls ? "giop:ssl:" : "giop:tcp:";
  std::vector<std::string> args;
  bool endpointNamed = false;
  for (const std::string& word : splitArguments(config.getProperty("corba.args"))) {
    if (word == "-ORBendPoint" || word == "-ORBendpoint") endpointNamed = true;
    args.push_back(word);
  }

  std::string endpoints = config.getProperty("corba.endpoints");
  if (endpoints.empty()) endpoints = config.getProperty("corba.endpoint");
  for (const std::string& endpoint : coil::split(endpoints, ",", true)) {
    if (endpoint == "all") {
      args.push_back("-ORBendPointPublish");
      args.push_back("all(addr)");
      continue;
    }
    endpointNamed = true;
    args.push_back("-ORBendPoint");
    if (endpoint.compare(0, 5, "giop:") == 0) {
      args.push_back(endpoint);
    } else {
      const detail::HostPort address = detail::splitHostPort(endpoint);
      args.push_back(transport + detail::joinHostPort(address.host, address.port));
    }
  }
  // A master manager also listens where slaves and tools look for it.
  if (isYes(config.getProperty("manager.is_master"))) {
    const std::string port = detail::splitHostPort(config.getProperty("corba.master_manager")).port;
    endpointNamed = true;
    args.push_back("-ORBendPoint");
    args.push_back(transport + ":" + (port.empty() ? std::string("2810") : port));
  }
  // Without an endpoint the ORB would listen in plain TCP on every interface.
  if (tls && !endpointNamed) {
    args.push_back("-ORBendPoint");
    args.push_back(transport + ":");
  }
  return args;
}

}  // namespace core
}  // namespace RTC
