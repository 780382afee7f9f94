// The state machine and the thread of one execution context, shared by the
// periodic and the externally triggered servants. Every component callback
// it drives runs on its own thread; the CORBA-side operations only take the
// engine's mutex, which is never held while a callback runs, so they never
// wait for a running cycle (a synchronous transition waits at most its
// timeout).
#ifndef RTM_SRC_CORE_EXECUTIONCONTEXTENGINE_H
#define RTM_SRC_CORE_EXECUTIONCONTEXTENGINE_H

#include <rtm/RTC.h>
#include <rtm/SystemLogger.h>
#include <rtm/idl/RTCSkel.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace RTC {
namespace core {

enum class TriggerMode { Periodic, External };

struct ExecutionContextSettings {
  TriggerMode mode = TriggerMode::Periodic;
  double rate = 1000.0;
  bool syncActivation = true;
  bool syncDeactivation = true;
  bool syncReset = true;
  std::chrono::milliseconds activationTimeout{500};
  std::chrono::milliseconds deactivationTimeout{500};
  std::chrono::milliseconds resetTimeout{500};
  coil::Properties properties;  // the exec_cxt settings as given, for the profile
};

// Reads an exec_cxt node (keys periodic.type, periodic.rate, sync_*,
// *_timeout). An unusable rate, flag or timeout is reported and replaced by
// its default; an unknown type is reported and gives false, as no context
// can be made for it.
bool readExecutionContextSettings(const coil::Properties& exec_cxt, const Logger& log,
                                  ExecutionContextSettings& settings);

class ExecutionContextEngine : public std::enable_shared_from_this<ExecutionContextEngine> {
 public:
  // Starts the engine's thread (the context itself is not running yet).
  static std::shared_ptr<ExecutionContextEngine> create(ExecutionContextSettings settings,
                                                        const std::string& logName);
  ~ExecutionContextEngine();

  TriggerMode mode() const { return m_settings.mode; }
  void setOwner(RTObject_ptr owner);

  // BAD_PARAMETER for nil or a component that is already a participant.
  // A component of this process may give its servant: its callbacks are then
  // called directly, not as requests through the ORB (which an ORB shutdown
  // would wait for). The servant must outlive the engine's thread.
  ReturnCode_t addParticipant(LightweightRTObject_ptr comp, ExecutionContextHandle_t handle,
                              const std::string& name,
                              POA_RTC::ComponentAction* localAction = nullptr,
                              POA_RTC::DataFlowComponentAction* localDataflow = nullptr);
  // BAD_PARAMETER for a non-participant, PRECONDITION_NOT_MET while ACTIVE;
  // handle receives the handle given at addParticipant.
  ReturnCode_t removeParticipant(LightweightRTObject_ptr comp, ExecutionContextHandle_t& handle);

  bool isRunning() const;
  // on_startup / on_shutdown run on the engine's thread, before the first
  // cycle and after the last one.
  ReturnCode_t start();
  ReturnCode_t stop();
  double rate() const;
  ReturnCode_t setRate(double rate);

  // Queue the transition for the engine's thread. With synchronous
  // transitions (the default) they wait up to the transition timeout: OK once
  // done, PRECONDITION_NOT_MET if the component ended in ERROR, RTC_ERROR if
  // it has not happened yet. A synchronous request that fails without having
  // begun (the context is stopped, or busy past the timeout) is withdrawn.
  ReturnCode_t activate(LightweightRTObject_ptr comp);
  ReturnCode_t deactivate(LightweightRTObject_ptr comp);
  ReturnCode_t reset(LightweightRTObject_ptr comp);
  // CREATED_STATE for a non-participant.
  LifeCycleState state(LightweightRTObject_ptr comp) const;
  ExecutionContextProfile* profile() const;

  // External trigger: runs one cycle and returns when it is done (at once
  // when the context is not running or when called from a callback).
  void tick();

  // Deactivates the active participants, runs on_shutdown if running, and
  // ends the thread. False when the thread is still inside a callback after
  // bound: it is then left to end on its own, keeping the engine alive.
  bool finish(std::chrono::milliseconds bound);
  bool onEngineThread() const;

 private:
  enum class Request { None, Activate, Deactivate, Reset };
  struct Participant;
  typedef std::shared_ptr<Participant> ParticipantPtr;

  ExecutionContextEngine(ExecutionContextSettings settings, const std::string& logName);

  ParticipantPtr find(LightweightRTObject_ptr comp) const;
  std::vector<ParticipantPtr> snapshot() const;
  ReturnCode_t request(LightweightRTObject_ptr comp, Request what, LifeCycleState required,
                       LifeCycleState target, bool sync, std::chrono::milliseconds timeout);

  void run();
  void runLifecycleEvent(bool start);
  void runTransitions();
  void runRateChange();
  void runCycle();
  void finishParticipants(bool running);
  void enterError(Participant& p);
  void settle(Participant& p, LifeCycleState state);
  enum class Callback {
    Startup,
    Shutdown,
    Activated,
    Deactivated,
    Aborting,
    Error,
    Reset,
    Execute,
    StateUpdate,
    RateChanged
  };
  static const char* callbackName(Callback callback);
  ReturnCode_t call(const Participant& p, Callback callback);

  const ExecutionContextSettings m_settings;
  mutable Logger rtclog;

  mutable std::mutex m_mutex;              // guards everything below
  std::condition_variable m_wake;          // the thread has something to do
  std::condition_variable m_stateChanged;  // a transition settled, a tick ended, the thread ended
  std::vector<ParticipantPtr> m_participants;
  RTObject_var m_owner;
  double m_rate;
  bool m_running = false;
  std::deque<bool> m_lifecycleEvents;  // start (true) / stop (false), in request order
  bool m_transitionPending = false;
  bool m_rateChanged = false;
  unsigned long m_ticksRequested = 0;
  unsigned long m_ticksDone = 0;
  bool m_quit = false;
  bool m_threadDone = false;
  std::thread m_thread;
  std::thread::id m_threadId;
};

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_EXECUTIONCONTEXTENGINE_H
