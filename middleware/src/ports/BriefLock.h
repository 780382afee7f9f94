// Taking a mutex whose holder lets go within a few instructions: a port's
// reader polls for a sample and locks the buffer the moment a writer has
// stored one, while that writer is still unlocking. Blocking there costs
// both threads a futex call and the reader a sleep and a wake-up, on the
// path of every sample; spinning a little first costs neither.
#ifndef RTM_SRC_PORTS_BRIEFLOCK_H
#define RTM_SRC_PORTS_BRIEFLOCK_H

#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace RTC {
namespace ports {

// Tries the lock this many times before it blocks: one to a few
// microseconds, as a pause takes some ten to a hundred and forty cycles
// by processor, far less than the copy of a large sample a holder may be
// making.
constexpr int kBriefLockTries = 64;

inline void relaxCpu() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

inline std::unique_lock<std::mutex> lockBriefly(std::mutex& mutex) {
  for (int i = 0; i < kBriefLockTries; ++i) {
    if (mutex.try_lock()) return std::unique_lock<std::mutex>(mutex, std::adopt_lock);
    relaxCpu();
  }
  return std::unique_lock<std::mutex>(mutex);
}

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_BRIEFLOCK_H
