#include "support/LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

namespace itinerix::test {
namespace {

// Below the kernel's ephemeral ports (32768 and up): a port the system hands
// out for port 0 is next in line for other tests' outgoing connections, which
// may take it before the child that is told to listen there binds it.
constexpr int kFirstPort = 20000;
constexpr int kPortCount = 12000;

// Whether a listening socket could be bound to 127.0.0.1:port just now.
bool bindable(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

}  // namespace

int freeLoopbackPort() {
  // A random start, so that tests running side by side seldom try the same port.
  std::random_device seed;
  const int start = std::uniform_int_distribution<int>(0, kPortCount - 1)(seed);
  for (int i = 0; i < kPortCount; ++i) {
    const int port = kFirstPort + (start + i) % kPortCount;
    if (bindable(port)) return port;
  }
  throw std::runtime_error("no free port from " + std::to_string(kFirstPort) + " to " +
                           std::to_string(kFirstPort + kPortCount - 1));
}

}  // namespace itinerix::test
