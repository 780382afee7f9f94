// Bounded FIFO of samples between the transport and the component. It never
// holds more than its length, whatever the writers do, and a blocking read or
// write always ends after its timeout (or when the buffer is closed).
//
// Samples live in slots that the buffer recycles: a writer fills a slot it
// took from the buffer and hands it back, a read hands the sample to the
// caller and returns the slot. Once as many slots exist as the traffic
// needs, nothing is allocated per sample, and a large sample's storage is
// used again instead of being returned to the system and faulted in anew.
#ifndef RTM_SRC_PORTS_RINGBUFFER_H
#define RTM_SRC_PORTS_RINGBUFFER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "ports/BriefLock.h"
#include "ports/BufferPolicy.h"
#include "ports/SlotPool.h"

namespace RTC {
namespace ports {

enum class BufferResult { Ok, Full, Empty, Timeout };

template <class T>
class RingBuffer {
 public:
  using Slot = typename SlotPool<T>::Slot;

  explicit RingBuffer(const BufferPolicy& policy) : m_policy(policy) {}

  // Storage for one sample, holding whatever an earlier sample left in it.
  Slot takeSlot() { return m_pool.take(); }
  // A slot taken and not stored goes back here.
  void giveBack(Slot slot) { m_pool.giveBack(std::move(slot)); }

  // Ok: stored (under "overwrite" the oldest unread sample made room).
  // Full: "do_nothing" and no room; the sample is dropped.
  // Timeout: "block" and no room within the write timeout, or closed.
  BufferResult write(T&& value) {
    static const std::atomic<bool> kNeverAbandoned{false};
    return write(std::move(value), kNeverAbandoned);
  }

  // As write(value), but a "block" wait also ends (Timeout) once abandoned
  // is set and wakeWriters() has been called: one writer of a buffer that
  // several writers share gives up without closing the buffer.
  BufferResult write(T&& value, const std::atomic<bool>& abandoned) {
    Slot slot = takeSlot();
    *slot = std::move(value);
    return store(std::move(slot), abandoned);
  }

  // As write, with the sample already in a slot from takeSlot(); the slot
  // goes back to the buffer whatever the result.
  BufferResult store(Slot slot, const std::atomic<bool>& abandoned) {
    std::unique_lock<std::mutex> lock = lockBriefly(m_mutex);
    if (m_count >= m_policy.length) {
      switch (m_policy.full) {
        case FullPolicy::Overwrite:
          recycle(popFront());
          break;
        case FullPolicy::DoNothing:
          recycle(std::move(slot));
          return BufferResult::Full;
        case FullPolicy::Block:
          if (!m_notFull.wait_for(
                  lock, m_policy.writeTimeout,
                  [&] { return m_closed || abandoned || m_count < m_policy.length; }) ||
              m_closed || abandoned) {
            recycle(std::move(slot));
            return BufferResult::Timeout;
          }
          break;
      }
    }
    pushBack(std::move(slot));
    // A reader woken while the lock is still held would only block on it.
    lock.unlock();
    m_notEmpty.notify_one();
    return BufferResult::Ok;
  }

  // Ok: the oldest unread sample was copied to out; under "readback" an
  // empty buffer that has delivered before gives the last delivered sample
  // again. Empty: nothing to give (out untouched). Timeout: "block" waited
  // in vain.
  BufferResult read(T& out) {
    return readWith([&out](const T& sample) { out = sample; });
  }

  // As read, with the sample handed to deliver(const T&), under the lock,
  // instead of copied: a sample kept in another form is converted once.
  template <class Deliver>
  BufferResult readWith(Deliver&& deliver) {
    std::unique_lock<std::mutex> lock = lockBriefly(m_mutex);
    if (m_count == 0) {
      switch (m_policy.empty) {
        case EmptyPolicy::Readback:
          if (!m_last) return BufferResult::Empty;
          deliver(static_cast<const T&>(*m_last));
          return BufferResult::Ok;
        case EmptyPolicy::DoNothing:
          return BufferResult::Empty;
        case EmptyPolicy::Block:
          if (!m_notEmpty.wait_for(lock, m_policy.readTimeout,
                                   [this] { return m_closed || m_count > 0; }) ||
              m_count == 0) {
            return BufferResult::Timeout;
          }
          break;
      }
    }
    Slot front = popFront();
    deliver(static_cast<const T&>(*front));
    if (m_policy.empty == EmptyPolicy::Readback) std::swap(front, m_last);
    if (front) recycle(std::move(front));
    lock.unlock();
    m_notFull.notify_one();
    return BufferResult::Ok;
  }

  // Without the lock: a reader polling for new samples does not slow the
  // writers down.
  std::size_t unread() const { return m_count.load(std::memory_order_acquire); }

  // Wakes the blocked writers so that they look at their abandoned flag.
  void wakeWriters() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notFull.notify_all();
  }

  // Wakes every blocked reader and writer; later blocking calls return at once.
  void close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    m_notFull.notify_all();
    m_notEmpty.notify_all();
  }

 private:
  // m_ring is circular from m_head; it grows (doubling) up to the length.
  void pushBack(Slot slot) {
    if (m_count == m_ring.size()) {
      std::vector<Slot> grown(m_ring.empty() ? 1 : 2 * m_ring.size());
      for (std::size_t i = 0; i < m_count; ++i) {
        grown[i] = std::move(m_ring[(m_head + i) % m_ring.size()]);
      }
      m_ring = std::move(grown);
      m_head = 0;
    }
    m_ring[(m_head + m_count) % m_ring.size()] = std::move(slot);
    m_count.fetch_add(1, std::memory_order_release);
  }
  Slot popFront() {
    Slot slot = std::move(m_ring[m_head]);
    m_head = (m_head + 1) % m_ring.size();
    m_count.fetch_sub(1, std::memory_order_release);
    return slot;
  }
  void recycle(Slot slot) { m_pool.giveBack(std::move(slot)); }

  const BufferPolicy m_policy;
  mutable std::mutex m_mutex;
  std::condition_variable m_notFull;
  std::condition_variable m_notEmpty;
  std::vector<Slot> m_ring;
  std::size_t m_head = 0;
  std::atomic<std::size_t> m_count{0};  // changed under m_mutex only
  Slot m_last;                          // readback: the last sample delivered
  SlotPool<T> m_pool;
  bool m_closed = false;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_RINGBUFFER_H
