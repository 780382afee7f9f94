// The ORB of both port-bench processes: loopback, a message limit that
// carries the largest sample. One place for the transport settings.
#ifndef ITINERIX_BENCH_PORTS_BENCHORB_H
#define ITINERIX_BENCH_PORTS_BENCHORB_H

#include <omniORB4/CORBA.h>

namespace portbench {

// Plain TCP, or TLS with "--tls CA KEY PASSWORD_FILE" in argv (see
// support/RawOrbTls.h). listenPlainToo: the bench's own ORB, which serves
// plain and TLS peers in the same run, also listens in plain TCP.
CORBA::ORB_ptr initOrb(int argc, char** argv, bool listenPlainToo = false);

}  // namespace portbench

#endif  // ITINERIX_BENCH_PORTS_BENCHORB_H
