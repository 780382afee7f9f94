#include "StopSignal.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace rtctl {
namespace {

std::atomic<bool> g_stop{false};

extern "C" void onStopSignal(int signal) {
  if (g_stop.exchange(true)) _exit(128 + signal);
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

}  // namespace rtctl
