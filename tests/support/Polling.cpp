/*
 * Repeats a condition until it holds or time runs out. The condition is tested before the clock,
 * so even a zero bound tries it once.
 */
#include "support/Polling.h"

#include <thread>

namespace itinerix::test {

bool waitUntil(const std::function<bool()>& done, std::chrono::duration<double> bound,
               std::chrono::milliseconds interval) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(bound);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(interval);
  }
  return true;
}

}  // namespace itinerix::test
