// Ctrl-C and SIGTERM for a tool that must clean up: the first signal asks
// the running command to stop (it disconnects what it connected), a second
// one ends the process at once.
#ifndef ITINERIX_TOOLS_RTCTL_STOPSIGNAL_H
#define ITINERIX_TOOLS_RTCTL_STOPSIGNAL_H

namespace rtctl {

// Replaces the handlers the middleware installed.
void installStopSignal();
bool stopRequested();

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_STOPSIGNAL_H
