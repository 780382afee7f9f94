// What a process listens on, and whether a port there answers plain GIOP.
#ifndef ITINERIX_TESTS_TOOLS_TLS_LISTENINGPORTS_H
#define ITINERIX_TESTS_TOOLS_TLS_LISTENINGPORTS_H

#include <sys/types.h>

#include <vector>

namespace itinerix::test {

// The TCP ports (IPv4 and IPv6) on which the sockets of process pid listen.
std::vector<int> listeningPorts(pid_t pid);

// Sends a GIOP 1.0 LocateRequest to 127.0.0.1:port and waits at most 3 s
// for the first bytes of the answer: whether they are a GIOP message.
bool answersPlainGiop(int port);

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_TOOLS_TLS_LISTENINGPORTS_H
