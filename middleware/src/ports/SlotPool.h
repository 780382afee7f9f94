// Spare storage for samples, handed out and taken back by the threads that
// fill it. A sample's storage (a sequence's buffer, a string's characters)
// survives in the spare and is used again by the next sample, instead of
// being returned to the system and faulted in anew.
#ifndef RTM_SRC_PORTS_SLOTPOOL_H
#define RTM_SRC_PORTS_SLOTPOOL_H

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "ports/BriefLock.h"

namespace RTC {
namespace ports {

template <class T>
class SlotPool {
 public:
  using Slot = std::unique_ptr<T>;

  // A spare, holding whatever an earlier sample left in it, or a new T.
  Slot take() {
    const std::unique_lock<std::mutex> lock = lockBriefly(m_mutex);
    if (m_spares.empty()) return Slot(new T());
    Slot slot = std::move(m_spares.back());
    m_spares.pop_back();
    return slot;
  }
  // Kept as a spare, or freed when enough spares are kept.
  void giveBack(Slot slot) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (slot && m_spares.size() < kSpares) m_spares.push_back(std::move(slot));
  }

 private:
  // Enough for the threads that fill slots at the same time.
  static constexpr std::size_t kSpares = 4;

  std::mutex m_mutex;
  std::vector<Slot> m_spares;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_SLOTPOOL_H
