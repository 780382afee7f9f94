// The ORB of both port-bench processes: loopback, a message limit that
// carries the largest sample. One place for the transport settings.
#ifndef ITINERIX_BENCH_PORTS_BENCHORB_H
#define ITINERIX_BENCH_PORTS_BENCHORB_H

#include <omniORB4/CORBA.h>

namespace portbench {

CORBA::ORB_ptr initOrb(const char* programName);

}  // namespace portbench

#endif  // ITINERIX_BENCH_PORTS_BENCHORB_H
