// Bounded FIFO of samples between the transport and the component. It never
// holds more than its length, whatever the writers do, and a blocking read or
// write always ends after its timeout (or when the buffer is closed).
#ifndef RTM_SRC_PORTS_RINGBUFFER_H
#define RTM_SRC_PORTS_RINGBUFFER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

#include "ports/BufferPolicy.h"

namespace RTC {
namespace ports {

enum class BufferResult { Ok, Full, Empty, Timeout };

template <class T>
class RingBuffer {
 public:
  explicit RingBuffer(const BufferPolicy& policy) : m_policy(policy) {}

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
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_samples.size() >= m_policy.length) {
      switch (m_policy.full) {
        case FullPolicy::Overwrite:
          m_samples.pop_front();
          break;
        case FullPolicy::DoNothing:
          return BufferResult::Full;
        case FullPolicy::Block:
          if (!m_notFull.wait_for(
                  lock, m_policy.writeTimeout,
                  [&] { return m_closed || abandoned || m_samples.size() < m_policy.length; }) ||
              m_closed || abandoned) {
            return BufferResult::Timeout;
          }
          break;
      }
    }
    m_samples.push_back(std::move(value));
    m_notEmpty.notify_one();
    return BufferResult::Ok;
  }

  // Ok: the oldest unread sample was moved to out; under "readback" an empty
  // buffer that has delivered before gives the last delivered sample again.
  // Empty: nothing to give (out untouched). Timeout: "block" waited in vain.
  BufferResult read(T& out) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_samples.empty()) {
      switch (m_policy.empty) {
        case EmptyPolicy::Readback:
          if (!m_hasLast) return BufferResult::Empty;
          out = m_last;
          return BufferResult::Ok;
        case EmptyPolicy::DoNothing:
          return BufferResult::Empty;
        case EmptyPolicy::Block:
          if (!m_notEmpty.wait_for(lock, m_policy.readTimeout,
                                   [this] { return m_closed || !m_samples.empty(); }) ||
              m_samples.empty()) {
            return BufferResult::Timeout;
          }
          break;
      }
    }
    out = m_samples.front();
    if (m_policy.empty == EmptyPolicy::Readback) {
      m_last = std::move(m_samples.front());
      m_hasLast = true;
    }
    m_samples.pop_front();
    m_notFull.notify_one();
    return BufferResult::Ok;
  }

  std::size_t unread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples.size();
  }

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
  const BufferPolicy m_policy;
  mutable std::mutex m_mutex;
  std::condition_variable m_notFull;
  std::condition_variable m_notEmpty;
  std::deque<T> m_samples;
  T m_last{};
  bool m_hasLast = false;
  bool m_closed = false;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_RINGBUFFER_H
