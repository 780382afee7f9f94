// Ctrl-C and SIGTERM for a tool that must clean up: the first signal asks
// the running command to stop (it disconnects what it connected), a second
// one ends the process at once.
#ifndef ITINERIX_TOOLS_RTCTL_STOPSIGNAL_H
#define ITINERIX_TOOLS_RTCTL_STOPSIGNAL_H

namespace rtctl {

// Replaces the handlers the middleware installed.
void installStopSignal();
bool stopRequested();
// After a stop request: ends the process by the signal that asked for it, so
// that a calling shell sees the interruption (and stops its script). Returns
// when no stop was requested.
void endIfStopped();

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_STOPSIGNAL_H
