/*
 * Turns SIGINT and SIGTERM into a flag that commands can poll, and later lets the process end by
 * that same signal.
 */
#include "StopSignal.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace rtctl {
namespace {

std::atomic<bool> g_stop{false};
std::atomic<int> g_signal{0};

extern "C" void onStopSignal(int signal) {
  // _exit may be called in a signal handler, exit may not; SIGINT, which is 2, gives status 130.
  if (g_stop.exchange(true)) _exit(128 + signal);
  g_signal = signal;
}

}  // namespace

void installStopSignal() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested() { return g_stop.load(); }

void endIfStopped() {
  if (!g_stop.load()) return;
  const int signal = g_signal.load();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  _exit(128 + signal);
}

}  // namespace rtctl
