/*
 * Resolves the host part of its argument, connects an unbound UDP socket to it and reads back the
 * source address the kernel chose; a failure at any step gives "".
 */
#include "LocalAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace rtctl {

std::string localAddressToward(const std::string& hostPort) {
  // "naming:2810" splits into "naming" and "2810". With no colon, substr(0, npos) keeps the whole
  // text as the host and the port becomes "2809".
  const std::string::size_type colon = hostPort.rfind(':');
  const std::string host = hostPort.substr(0, colon);
  const std::string port = colon == std::string::npos ? "2809" : hostPort.substr(colon + 1);
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (host.empty() || getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return "";
  // Owns the list, so that each later return frees it.
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> owned(found, freeaddrinfo);
  const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return "";
  // Connecting a datagram socket only chooses the route and the source.
  std::string result;
  sockaddr_in local{};
  socklen_t length = sizeof(local);
  if (connect(sock, found->ai_addr, found->ai_addrlen) == 0 &&
      getsockname(sock, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text)) != nullptr) result = text;
  }
  close(sock);
  return result;
}

}  // namespace rtctl
