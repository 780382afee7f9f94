/*
 * Counts the callers inside under a mutex; a Turn enters on construction and leaves on destruction
 * only if admitted.
 */
#include "CallGate.h"

namespace itinerix {

CallGate::CallGate(std::size_t capacity, std::chrono::milliseconds wait)
    : m_capacity(capacity), m_wait(wait) {}

bool CallGate::enter() {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!m_free.wait_for(lock, m_wait, [this] { return m_inside < m_capacity; })) return false;
  ++m_inside;
  return true;
}

void CallGate::leave() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_inside;
  }
  // One place became free, so one waiter is woken, after the lock it needs is released.
  m_free.notify_one();
}

CallGate::Turn::Turn(CallGate& gate) : m_gate(gate), m_admitted(gate.enter()) {}

CallGate::Turn::~Turn() {
  if (m_admitted) m_gate.leave();
}

}  // namespace itinerix
