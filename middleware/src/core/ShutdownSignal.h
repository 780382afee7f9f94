// The wake-up channel of the manager's thread: a pipe that the SIGINT and
// SIGTERM handlers, terminate() and the component bookkeeping write to.
#ifndef RTM_SRC_CORE_SHUTDOWNSIGNAL_H
#define RTM_SRC_CORE_SHUTDOWNSIGNAL_H

#include <chrono>

namespace RTC {
namespace core {

enum class Wake { Nothing, Work, Terminate };

class ShutdownSignal {
 public:
  ShutdownSignal();
  ~ShutdownSignal();

  // Routes SIGINT and SIGTERM to requestTermination().
  void installHandlers();
  // Restores the default actions: a second signal ends the process at once.
  void restoreHandlers();

  // Async-signal-safe.
  void requestTermination();
  void requestWork();
  // Waits up to timeout; Terminate once termination has been asked for
  // (then on every later call too).
  Wake wait(std::chrono::milliseconds timeout);

 private:
  ShutdownSignal(const ShutdownSignal&);
  ShutdownSignal& operator=(const ShutdownSignal&);

  int m_read;
  int m_write;
  bool m_terminating;
};

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_SHUTDOWNSIGNAL_H
