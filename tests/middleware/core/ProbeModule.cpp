// A module the manager can be asked to load. Its init function only says
// that it ran, on standard output.
#include <cstdio>

namespace RTC {
class Manager;
}

extern "C" void ProbeModuleInit(RTC::Manager*) {
  std::fputs("event: ProbeModule loaded\n", stdout);
  std::fflush(stdout);
}
