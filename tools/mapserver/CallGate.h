// A bound on the calls served at once: a caller beyond it waits for a turn,
// and is refused when none comes within the wait.
#ifndef ITINERIX_TOOLS_MAPSERVER_CALLGATE_H
#define ITINERIX_TOOLS_MAPSERVER_CALLGATE_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace itinerix {

class CallGate {
 public:
  CallGate(std::size_t capacity, std::chrono::milliseconds wait);

  // A turn held until destroyed; admitted() is false when the wait ended
  // without one.
  class Turn {
   public:
    explicit Turn(CallGate& gate);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    bool admitted() const { return m_admitted; }

   private:
    CallGate& m_gate;
    bool m_admitted;
  };

 private:
  bool enter();
  void leave();

  const std::size_t m_capacity;
  const std::chrono::milliseconds m_wait;
  std::mutex m_mutex;
  std::condition_variable m_free;
  std::size_t m_inside = 0;
};

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPSERVER_CALLGATE_H
