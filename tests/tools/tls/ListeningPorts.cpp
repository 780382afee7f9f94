/*
 * Finds the ports a process listens on by matching the socket inodes among its open descriptors
 * with the rows of the kernel's TCP tables, and probes a loopback port with a hand-built GIOP
 * message. It depends on Linux's /proc.
 */
#include "ListeningPorts.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace itinerix::test {
namespace {

constexpr const char* kListen = "0A";  // TCP_LISTEN in /proc/net/tcp

std::set<std::string> socketInodes(pid_t pid) {
  std::set<std::string> inodes;
  const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  DIR* fds = ::opendir(dir.c_str());
  // A process that is gone or may not be inspected yields no inodes, and so no ports, instead of
  // an error.
  if (fds == nullptr) return inodes;
  while (dirent* entry = ::readdir(fds)) {
    char target[128] = {0};
    const std::string link = dir + "/" + entry->d_name;
    // readlink adds no terminator; the zeroed buffer and the byte held back supply it. Entries
    // that are not links, such as "..", fail here and are skipped.
    if (::readlink(link.c_str(), target, sizeof target - 1) <= 0) continue;
    const std::string text(target);
    // For "socket:[12345]", 14 characters long, this takes 14 - 9 = 5 characters from offset 8:
    // "12345".
    if (text.compare(0, 8, "socket:[") == 0) inodes.insert(text.substr(8, text.size() - 9));
  }
  ::closedir(fds);
  return inodes;
}

}  // namespace

std::vector<int> listeningPorts(pid_t pid) {
  const std::set<std::string> inodes = socketInodes(pid);
  std::vector<int> ports;
  // The tables also list other processes' sockets; the inode test below sorts those out.
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // heading
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeout >> inode;
      if (state != kListen || inodes.count(inode) == 0) continue;
      // "0100007F:1F90" gives 1F90, port 8080.
      ports.push_back(std::stoi(local.substr(local.rfind(':') + 1), nullptr, 16));
    }
  }
  return ports;
}

bool answersPlainGiop(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const timeval bound{3, 0};  // every read and write below
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  bool giop = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // GIOP 1.0, big-endian, LocateRequest: request id 1, object key "x".
    const unsigned char request[] = {'G', 'I', 'O', 'P', 1, 0, 0, 3, 0, 0,  0,
                                     9,   0,   0,   0,   1, 0, 0, 0, 1, 'x'};
    // 12 header bytes and the 9 announced in the header. MSG_NOSIGNAL keeps a closed peer from
    // ending the test with SIGPIPE.
    if (::send(fd, request, sizeof request, MSG_NOSIGNAL) == sizeof request) {
      char answer[4] = {0};
      // Waits for all four bytes; a time-out or an early close counts as no GIOP.
      if (::recv(fd, answer, sizeof answer, MSG_WAITALL) == 4)
        giop = std::memcmp(answer, "GIOP", 4) == 0;
    }
  }
  ::close(fd);
  return giop;
}

}  // namespace itinerix::test
