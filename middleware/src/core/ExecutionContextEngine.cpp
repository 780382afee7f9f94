/*
 * Runs the components of one execution context from a single thread. Public operations record what
 * is wanted under m_mutex (a pending request, a start or stop event, a tick count, a new rate) and
 * signal m_wake; run() picks it up, releases the mutex, and makes the callbacks through call().
 * Results come back through settle() and m_stateChanged, on which synchronous callers wait. Each
 * round of callbacks works on a snapshot() of the participants, so the list may change meanwhile.
 * Once m_quit is set, run() leaves its loop, winds the participants down and reports through
 * m_threadDone.
 */
#include "ExecutionContextEngine.h"

#include <coil/stringutil.h>
#include <rtm/NVUtil.h>

#include <algorithm>
#include <cmath>

#include "RateText.h"
#include "common/ExceptionText.h"

namespace RTC {
namespace core {
namespace {

// Agrees with the 500 ms defaults in ExecutionContextSettings; it applies when transition_timeout
// is absent or unusable.
constexpr double kDefaultTimeoutSeconds = 0.5;

// Matching ignores case because the copy is normalized first; the text as given is kept for the
// warning. An absent key takes the fallback silently.
bool readFlag(const coil::Properties& node, const char* key, bool fallback, const Logger& rtclog) {
  const std::string text = node.getProperty(key);
  if (text.empty()) return fallback;
  std::string upper = text;
  coil::normalize(upper);
  if (upper == "yes") return true;
  if (upper == "no") return false;
  RTC_WARN(("exec_cxt.%s: \"%s\" is neither YES nor NO; using %s", key, text.c_str(),
            fallback ? "YES" : "NO"));
  return fallback;
}

// Seconds, >= 0.
double readSeconds(const coil::Properties& node, const char* key, double fallback,
                   const Logger& rtclog) {
  const std::string text = node.getProperty(key);
  if (text.empty()) return fallback;
  double value = 0.0;
  // "inf", "nan" and "-1" all fall back. Zero is accepted, and makes a synchronous request give up
  // at once instead of waiting.
  if (!coil::stringTo(value, text.c_str()) || !std::isfinite(value) || value < 0.0) {
    RTC_WARN(
        ("exec_cxt.%s: \"%s\" is not a time in seconds; using %g", key, text.c_str(), fallback));
    return fallback;
  }
  return value;
}

// Rounds to the nearest millisecond: 0.0126 s becomes 13 ms, and anything under half a millisecond
// becomes 0.
std::chrono::milliseconds toMilliseconds(double seconds) {
  return std::chrono::milliseconds(static_cast<long long>(std::llround(seconds * 1000.0)));
}

}  // namespace

bool readExecutionContextSettings(const coil::Properties& exec_cxt, const Logger& rtclog,
                                  ExecutionContextSettings& settings) {
  // Starts from the defaults, so nothing the caller's object held before survives. When false is
  // returned later, settings is only partly filled.
  settings = ExecutionContextSettings();
  settings.properties = exec_cxt;

  // An empty type leaves the mode at the default, Periodic.
  const std::string type = exec_cxt.getProperty("periodic.type");
  if (type == "ExtTrigExecutionContext") {
    settings.mode = TriggerMode::External;
  } else if (!type.empty() && type != "PeriodicExecutionContext") {
    RTC_ERROR(
        ("exec_cxt.periodic.type: unknown type \"%s\" (PeriodicExecutionContext or "
         "ExtTrigExecutionContext)",
         type.c_str()));
    return false;
  }

  // A context that cannot run at the rate asked for is not made at another.
  const std::string rateText = exec_cxt.getProperty("periodic.rate");
  // An absent rate keeps the default of 1000; one that parseRate rejects ends the reading.
  if (!rateText.empty() && !parseRate(rateText, settings.rate)) {
    RTC_ERROR(("%s", badRateText(kRateKey, rateText).c_str()));
    return false;
  }

  // sync_transition only supplies the fallback for the three specific flags. With sync_transition
  // NO and sync_reset YES, activation and deactivation are asynchronous while reset still waits.
  const bool sync = readFlag(exec_cxt, "sync_transition", true, rtclog);
  settings.syncActivation = readFlag(exec_cxt, "sync_activation", sync, rtclog);
  settings.syncDeactivation = readFlag(exec_cxt, "sync_deactivation", sync, rtclog);
  settings.syncReset = readFlag(exec_cxt, "sync_reset", sync, rtclog);
  // The timeouts cascade in the same way: transition_timeout 2 with reset_timeout 0.25 gives 2000,
  // 2000 and 250 ms.
  const double timeout =
      readSeconds(exec_cxt, "transition_timeout", kDefaultTimeoutSeconds, rtclog);
  settings.activationTimeout =
      toMilliseconds(readSeconds(exec_cxt, "activation_timeout", timeout, rtclog));
  settings.deactivationTimeout =
      toMilliseconds(readSeconds(exec_cxt, "deactivation_timeout", timeout, rtclog));
  settings.resetTimeout = toMilliseconds(readSeconds(exec_cxt, "reset_timeout", timeout, rtclog));
  return true;
}

// Held by shared pointer, so an entry taken from a snapshot or by find() stays valid after
// removeParticipant() has erased it from the list.
struct ExecutionContextEngine::Participant {
  LightweightRTObject_var component;
  DataFlowComponentAction_var dataflow;  // nil for a component without data-flow callbacks
  // Not owned. While null, the callbacks go through component instead.
  POA_RTC::ComponentAction* localAction = nullptr;  // set for a servant of this process
  POA_RTC::DataFlowComponentAction* localDataflow = nullptr;
  bool hasDataflow() const;
  RTObject_var rtobject;  // for the profile; may be nil
  ExecutionContextHandle_t handle = 0;
  std::string name;
  // Written by the engine's thread only (addParticipant aside), read under
  // the mutex by the CORBA side.
  LifeCycleState state = INACTIVE_STATE;
  // At most one transition is outstanding: request() refuses another until settle() clears this or
  // the waiting caller withdraws it.
  Request pending = Request::None;
  bool taken = false;  // the engine's thread is carrying out pending
  // Tells a caller that found the entry before it was erased that it no longer belongs to the
  // context.
  bool removed = false;
};

std::shared_ptr<ExecutionContextEngine> ExecutionContextEngine::create(
    ExecutionContextSettings settings, const std::string& logName) {
  std::shared_ptr<ExecutionContextEngine> engine(
      new ExecutionContextEngine(std::move(settings), logName));
  // The thread keeps the engine alive, so an engine left behind by finish()
  // stays valid until its thread returns.
  std::lock_guard<std::mutex> lock(engine->m_mutex);
  // Started with the mutex held: run() begins by locking it, so no callback can compare thread ids
  // before m_threadId is stored.
  engine->m_thread = std::thread([engine] { engine->run(); });
  engine->m_threadId = engine->m_thread.get_id();
  return engine;
}

// m_rate is read from m_settings, not from the parameter, which has been moved from by then. This
// relies on m_settings being declared before m_rate.
ExecutionContextEngine::ExecutionContextEngine(ExecutionContextSettings settings,
                                               const std::string& logName)
    : m_settings(std::move(settings)), rtclog(logName.c_str()), m_rate(m_settings.rate) {}

// A thread cannot join itself, and destroying a std::thread that is still joinable would terminate
// the process, hence the detach.
ExecutionContextEngine::~ExecutionContextEngine() {
  // Only reached once the thread has returned or been detached (its lambda
  // holds a reference); a thread that still exists here is our own.
  if (m_thread.joinable()) m_thread.detach();
}

void ExecutionContextEngine::setOwner(RTObject_ptr owner) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_owner = RTObject::_duplicate(owner);
}

ReturnCode_t ExecutionContextEngine::addParticipant(
    LightweightRTObject_ptr comp, ExecutionContextHandle_t handle, const std::string& name,
    POA_RTC::ComponentAction* localAction, POA_RTC::DataFlowComponentAction* localDataflow) {
  // find() locks the mutex itself, so it has to run before the lock below is taken.
  if (CORBA::is_nil(comp) || find(comp)) return BAD_PARAMETER;
  auto p = std::make_shared<Participant>();
  p->component = LightweightRTObject::_duplicate(comp);
  p->handle = handle;
  p->name = name;
  p->localAction = localAction;
  p->localDataflow = localDataflow;
  try {
    // Narrowing may have to ask a remote object, so it is done without the mutex. A component of
    // another type gives nil, which is accepted; only an exception refuses the component.
    p->dataflow = DataFlowComponentAction::_narrow(comp);
    p->rtobject = RTObject::_narrow(comp);
  } catch (...) {
    RTC_WARN(("add_component: cannot narrow %s: %s", name.c_str(),
              detail::describeCurrentException().c_str()));
    return BAD_PARAMETER;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  // The new entry starts INACTIVE and takes part from the engine thread's next snapshot.
  m_participants.push_back(p);
  return RTC_OK;
}

ReturnCode_t ExecutionContextEngine::removeParticipant(LightweightRTObject_ptr comp,
                                                       ExecutionContextHandle_t& handle) {
  ParticipantPtr p = find(comp);
  if (!p) return BAD_PARAMETER;
  std::lock_guard<std::mutex> lock(m_mutex);
  // The check and the removal share one lock, so the component cannot become ACTIVE in between.
  // The engine's thread may still finish a round whose snapshot contains it.
  if (p->state == ACTIVE_STATE) return PRECONDITION_NOT_MET;
  p->removed = true;
  for (auto it = m_participants.begin(); it != m_participants.end(); ++it) {
    if (*it == p) {
      m_participants.erase(it);
      break;
    }
  }
  handle = p->handle;
  // Releases a request() waiting on this participant, whose wait condition also tests removed.
  m_stateChanged.notify_all();
  return RTC_OK;
}

bool ExecutionContextEngine::isRunning() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_running;
}

// Returns before on_startup has run: isRunning() is true at once, while the callback waits in the
// queue for the engine's thread.
ReturnCode_t ExecutionContextEngine::start() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_running || m_quit) return PRECONDITION_NOT_MET;
  m_running = true;
  // A queue rather than a flag, so a start followed quickly by a stop still gives both callbacks
  // in order, even if the thread was busy in between.
  m_lifecycleEvents.push_back(true);
  m_wake.notify_all();
  return RTC_OK;
}

ReturnCode_t ExecutionContextEngine::stop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_running) return PRECONDITION_NOT_MET;
  m_running = false;
  m_lifecycleEvents.push_back(false);
  m_wake.notify_all();
  // Frees callers blocked in tick(), which stop waiting once the context is not running. A cycle
  // already under way is not interrupted.
  m_stateChanged.notify_all();
  return RTC_OK;
}

double ExecutionContextEngine::rate() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_rate;
}

ReturnCode_t ExecutionContextEngine::setRate(double rate) {
  // Written as a negation so that NaN is refused too. Infinity would make the period 1 / rate
  // zero.
  if (!(rate > 0.0) || !std::isfinite(rate)) return BAD_PARAMETER;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_rate = rate;
  // Several changes made before the thread notices them lead to a single on_rate_changed round.
  m_rateChanged = true;
  m_wake.notify_all();
  return RTC_OK;
}

ReturnCode_t ExecutionContextEngine::activate(LightweightRTObject_ptr comp) {
  return request(comp, Request::Activate, INACTIVE_STATE, ACTIVE_STATE, m_settings.syncActivation,
                 m_settings.activationTimeout);
}

ReturnCode_t ExecutionContextEngine::deactivate(LightweightRTObject_ptr comp) {
  return request(comp, Request::Deactivate, ACTIVE_STATE, INACTIVE_STATE,
                 m_settings.syncDeactivation, m_settings.deactivationTimeout);
}

ReturnCode_t ExecutionContextEngine::reset(LightweightRTObject_ptr comp) {
  return request(comp, Request::Reset, ERROR_STATE, INACTIVE_STATE, m_settings.syncReset,
                 m_settings.resetTimeout);
}

// Common path of the three transitions. It marks the participant, wakes the engine's thread and,
// when synchronous, waits for settle() to clear the mark. The callbacks themselves are made by
// runTransitions().
ReturnCode_t ExecutionContextEngine::request(LightweightRTObject_ptr comp, Request what,
                                             LifeCycleState required, LifeCycleState target,
                                             bool sync, std::chrono::milliseconds timeout) {
  ParticipantPtr p = find(comp);
  if (!p) return BAD_PARAMETER;
  std::unique_lock<std::mutex> lock(m_mutex);
  // The participant may have been removed between find() and taking the lock.
  if (p->removed) return BAD_PARAMETER;
  if (p->state != required || p->pending != Request::None || m_quit) return PRECONDITION_NOT_MET;
  // A callback asking for a transition of its own context cannot wait for it.
  const bool wait = sync && std::this_thread::get_id() != m_threadId;
  // A stopped context would carry the request out only after its caller was
  // told that it failed.
  if (wait && !m_running) return RTC_ERROR;
  p->pending = what;
  m_transitionPending = true;
  m_wake.notify_all();
  // OK here means queued, not done. On a stopped context the request stays pending until the
  // context is started.
  if (!wait) return RTC_OK;
  // The wait releases the mutex, which lets the engine's thread take the request and settle it.
  m_stateChanged.wait_for(lock, timeout,
                          [&] { return p->pending == Request::None || p->removed || m_quit; });
  if (p->pending != Request::None) {
    // Not begun within the timeout: withdrawn, so that the failure the caller
    // gets stays true. One already begun ends as its callback decides.
    if (!p->taken) p->pending = Request::None;
    return RTC_ERROR;
  }
  if (p->state == target) return RTC_OK;
  // If on_activated fails, the component ends in ERROR and the caller gets PRECONDITION_NOT_MET. A
  // failed reset also ends in ERROR, but that is where it began, so it gives RTC_ERROR.
  return what != Request::Reset && p->state == ERROR_STATE ? PRECONDITION_NOT_MET : RTC_ERROR;
}

LifeCycleState ExecutionContextEngine::state(LightweightRTObject_ptr comp) const {
  ParticipantPtr p = find(comp);
  if (!p) return CREATED_STATE;
  std::lock_guard<std::mutex> lock(m_mutex);
  return p->state;
}

// The caller owns the returned profile. Until _retn() the _var holds it, so an exception on the
// way frees it.
ExecutionContextProfile* ExecutionContextEngine::profile() const {
  ExecutionContextProfile_var result = new ExecutionContextProfile;
  result->kind = PERIODIC;
  std::lock_guard<std::mutex> lock(m_mutex);
  result->rate = m_rate;
  result->owner = RTObject::_duplicate(m_owner.in());
  CORBA::ULong count = 0;
  // Sized for the worst case, then cut to the entries used. Handles 0, 1000 and 1001 give length 3
  // first, fill slots 0 and 1, and end with length 2.
  result->participants.length(static_cast<CORBA::ULong>(m_participants.size()));
  for (const ParticipantPtr& p : m_participants) {
    // Owned contexts give their owner a handle below 1000; it is reported as
    // the owner only.
    if (CORBA::is_nil(p->rtobject) || p->handle < 1000) continue;
    result->participants[count++] = RTObject::_duplicate(p->rtobject.in());
  }
  result->participants.length(count);
  NVUtil::copyFromProperties(result->properties, m_settings.properties);
  return result._retn();
}

void ExecutionContextEngine::tick() {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!m_running || m_quit) return;
  // Each caller waits for its own number: with two concurrent ticks, the first returns after cycle
  // 1 and the second after cycle 2.
  const unsigned long target = ++m_ticksRequested;
  m_wake.notify_all();
  // Waiting here would block the very thread that has to run the cycle; it runs after the current
  // callback returns.
  if (std::this_thread::get_id() == m_threadId) return;
  m_stateChanged.wait(lock, [&] { return m_ticksDone >= target || m_quit || !m_running; });
}

bool ExecutionContextEngine::finish(std::chrono::milliseconds bound) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_quit = true;
  m_wake.notify_all();
  m_stateChanged.notify_all();
  // From a callback only the quit flag can be set; the thread ends after that callback has
  // returned.
  if (std::this_thread::get_id() == m_threadId) return false;
  // An earlier finish() has already taken the thread, so only its outcome is left to report.
  if (!m_thread.joinable()) return m_threadDone;
  // std::thread has no join with a time limit, so the bound is applied to m_threadDone, which
  // run() sets after its last callback.
  const bool done = m_stateChanged.wait_for(lock, bound, [&] { return m_threadDone; });
  std::thread thread = std::move(m_thread);
  lock.unlock();
  if (done) {
    thread.join();
  } else {
    RTC_ERROR(("execution context thread still busy in a callback after %lld ms; leaving it behind",
               static_cast<long long>(bound.count())));
    thread.detach();
  }
  return done;
}

bool ExecutionContextEngine::onEngineThread() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return std::this_thread::get_id() == m_threadId;
}

// Must be called without m_mutex, as snapshot() locks it. Gives null for a nil reference or when
// nothing matches.
ExecutionContextEngine::ParticipantPtr ExecutionContextEngine::find(
    LightweightRTObject_ptr comp) const {
  if (CORBA::is_nil(comp)) return nullptr;
  // References are compared outside the lock: _is_equivalent may talk to the peer.
  for (const ParticipantPtr& p : snapshot()) {
    try {
      if (p->component->_is_equivalent(comp)) return p;
    } catch (...) {
      // An unreachable reference is not the one asked for.
    }
  }
  return nullptr;
}

// Copies only the pointers, so the callbacks can run unlocked while components join or leave; a
// newcomer is seen from the next snapshot on.
std::vector<ExecutionContextEngine::ParticipantPtr> ExecutionContextEngine::snapshot() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_participants;
}

const char* ExecutionContextEngine::callbackName(Callback callback) {
  switch (callback) {
    case Callback::Startup:
      return "on_startup";
    case Callback::Shutdown:
      return "on_shutdown";
    case Callback::Activated:
      return "on_activated";
    case Callback::Deactivated:
      return "on_deactivated";
    case Callback::Aborting:
      return "on_aborting";
    case Callback::Error:
      return "on_error";
    case Callback::Reset:
      return "on_reset";
    case Callback::Execute:
      return "on_execute";
    case Callback::StateUpdate:
      return "on_state_update";
    case Callback::RateChanged:
      return "on_rate_changed";
  }
  return "callback";
}

// A servant of this process is called directly, any other component through
// its reference. Whatever the call throws becomes RTC_ERROR, logged.
ReturnCode_t ExecutionContextEngine::call(const Participant& p, Callback callback) {
  const ExecutionContextHandle_t h = p.handle;
  POA_RTC::ComponentAction* const local = p.localAction;
  POA_RTC::DataFlowComponentAction* const flow = p.localDataflow;
  try {
    switch (callback) {
      case Callback::Startup:
        return local ? local->on_startup(h) : p.component->on_startup(h);
      case Callback::Shutdown:
        return local ? local->on_shutdown(h) : p.component->on_shutdown(h);
      case Callback::Activated:
        return local ? local->on_activated(h) : p.component->on_activated(h);
      case Callback::Deactivated:
        return local ? local->on_deactivated(h) : p.component->on_deactivated(h);
      case Callback::Aborting:
        return local ? local->on_aborting(h) : p.component->on_aborting(h);
      case Callback::Error:
        return local ? local->on_error(h) : p.component->on_error(h);
      case Callback::Reset:
        return local ? local->on_reset(h) : p.component->on_reset(h);
      case Callback::Execute:
        // Without a local servant the data-flow reference must not be nil, so callers check
        // hasDataflow() before asking for this or the two callbacks below.
        return flow ? flow->on_execute(h) : p.dataflow->on_execute(h);
      case Callback::StateUpdate:
        return flow ? flow->on_state_update(h) : p.dataflow->on_state_update(h);
      case Callback::RateChanged:
        return flow ? flow->on_rate_changed(h) : p.dataflow->on_rate_changed(h);
    }
  } catch (...) {
    RTC_ERROR(("%s of %s failed: %s", callbackName(callback), p.name.c_str(),
               detail::describeCurrentException().c_str()));
  }
  // Reached after an exception, so callers treat a throwing callback like one that returned an
  // error.
  return RTC_ERROR;
}

bool ExecutionContextEngine::Participant::hasDataflow() const {
  return localDataflow != nullptr || !CORBA::is_nil(dataflow);
}

// The mutex is held throughout except around the callback rounds, so every flag is read again
// after each of them.
void ExecutionContextEngine::run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  auto next = std::chrono::steady_clock::now();
  for (;;) {
    const auto due = [&] {
      // Quit and lifecycle events count even while stopped; transitions, rate changes and cycles
      // have to wait until the context runs.
      if (m_quit || !m_lifecycleEvents.empty()) return true;
      if (!m_running) return false;
      if (m_transitionPending || m_rateChanged) return true;
      if (m_settings.mode == TriggerMode::External) return m_ticksRequested > m_ticksDone;
      return std::chrono::steady_clock::now() >= next;
    };
    // Only a running periodic context has a deadline. The others sleep until they are notified.
    if (m_running && m_settings.mode == TriggerMode::Periodic) {
      m_wake.wait_until(lock, next, due);
    } else {
      m_wake.wait(lock, due);
    }
    if (m_quit) break;
    if (!m_lifecycleEvents.empty()) {
      const bool starting = m_lifecycleEvents.front();
      // One event per pass: the continue below comes back here, so a stop queued right behind a
      // start is handled before any cycle.
      m_lifecycleEvents.pop_front();
      lock.unlock();
      runLifecycleEvent(starting);
      lock.lock();
      // The first cycle is due as soon as on_startup returns, and time spent stopped is not made
      // up.
      next = std::chrono::steady_clock::now();
      continue;
    }
    if (!m_running) continue;
    if (m_transitionPending) {
      // Cleared before unlocking, so a request arriving during runTransitions() sets it again and
      // gets another pass.
      m_transitionPending = false;
      lock.unlock();
      runTransitions();
      lock.lock();
    }
    if (m_rateChanged) {
      m_rateChanged = false;
      lock.unlock();
      runRateChange();
      lock.lock();
    }
    // Read only now, because the transition and rate callbacks above may have taken a while.
    const auto now = std::chrono::steady_clock::now();
    const bool cycle =
        m_settings.mode == TriggerMode::External ? m_ticksRequested > m_ticksDone : now >= next;
    if (!cycle || m_quit || !m_running) continue;
    // Worked out afresh for each cycle, so a new rate applies from here: 250 gives 4 ms, 1000
    // gives 1 ms.
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / m_rate));
    lock.unlock();
    runCycle();
    lock.lock();
    if (m_settings.mode == TriggerMode::External) {
      // Counts one cycle only, so three outstanding ticks lead to three cycles.
      ++m_ticksDone;
      m_stateChanged.notify_all();
    } else {
      // An overrun starts the next period now instead of catching up.
      next = std::max(next + period, std::chrono::steady_clock::now());
    }
  }
  // Remembered before it is cleared, since it decides whether on_shutdown is still called.
  const bool running = m_running;
  m_running = false;
  lock.unlock();
  finishParticipants(running);
  lock.lock();
  m_threadDone = true;
  m_stateChanged.notify_all();
}

// Return values are ignored: a failing on_startup or on_shutdown does not change the component's
// state.
void ExecutionContextEngine::runLifecycleEvent(bool start) {
  for (const ParticipantPtr& p : snapshot())
    call(*p, start ? Callback::Startup : Callback::Shutdown);
}

void ExecutionContextEngine::runTransitions() {
  for (const ParticipantPtr& p : snapshot()) {
    Request pending;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      pending = p->pending;
      // From here on a caller that times out no longer withdraws the request; settle() has to end
      // it.
      p->taken = pending != Request::None;
    }
    switch (pending) {
      case Request::None:
        break;
      case Request::Activate:
        // The state can have changed since the request was accepted, for example to ERROR by a
        // failed on_rate_changed. Settling with the current state clears the request without a
        // callback.
        if (p->state != INACTIVE_STATE) {
          settle(*p, p->state);
        } else if (call(*p, Callback::Activated) == RTC_OK) {
          settle(*p, ACTIVE_STATE);
        } else {
          // The request stays pending during on_aborting, so a caller still waiting is released
          // only by the settle() that follows.
          enterError(*p);
          settle(*p, ERROR_STATE);
        }
        break;
      case Request::Deactivate:
        // If on_execute failed after the request was queued, the component is already in ERROR and
        // the caller gets PRECONDITION_NOT_MET.
        if (p->state != ACTIVE_STATE) {
          settle(*p, p->state);
        } else if (call(*p, Callback::Deactivated) == RTC_OK) {
          settle(*p, INACTIVE_STATE);
        } else {
          {
            std::lock_guard<std::mutex> lock(m_mutex);
            p->state = INACTIVE_STATE;  // it has left ACTIVE; enterError must not deactivate again
          }
          enterError(*p);
          settle(*p, ERROR_STATE);
        }
        break;
      case Request::Reset:
        // A failed on_reset leaves the component in ERROR, from where it can be reset again.
        if (p->state == ERROR_STATE && call(*p, Callback::Reset) == RTC_OK) {
          settle(*p, INACTIVE_STATE);
        } else {
          settle(*p, p->state);
        }
        break;
    }
  }
}

void ExecutionContextEngine::runRateChange() {
  for (const ParticipantPtr& p : snapshot()) {
    if (!p->hasDataflow()) continue;
    // A failure leads to ERROR from INACTIVE as well as from ACTIVE. A component already in ERROR
    // is not aborted a second time.
    if (call(*p, Callback::RateChanged) != RTC_OK && p->state != ERROR_STATE) {
      enterError(*p);
    }
  }
}

void ExecutionContextEngine::runCycle() {
  for (const ParticipantPtr& p : snapshot()) {
    if (p->state == ACTIVE_STATE && p->hasDataflow()) {
      // on_state_update runs only if on_execute succeeded.
      if (call(*p, Callback::Execute) != RTC_OK || call(*p, Callback::StateUpdate) != RTC_OK) {
        enterError(*p);
      }
    } else if (p->state == ERROR_STATE) {
      // Repeated every cycle until a reset succeeds. A component that fails in this cycle gets
      // on_aborting now and its first on_error in the next.
      call(*p, Callback::Error);
    }
  }
}

// Last callbacks before the thread ends. Settling every participant also clears requests that were
// never begun.
void ExecutionContextEngine::finishParticipants(bool running) {
  for (const ParticipantPtr& p : snapshot()) {
    if (p->state == ACTIVE_STATE) {
      call(*p, Callback::Deactivated);
      settle(*p, INACTIVE_STATE);
    } else {
      settle(*p, p->state);
    }
    if (running) call(*p, Callback::Shutdown);
  }
}

// Leaves pending and taken alone: a transition that fails must still call settle() afterwards.
void ExecutionContextEngine::enterError(Participant& p) {
  // Leaving ACTIVE always passes on_deactivated, so the ports stop serving.
  if (p.state == ACTIVE_STATE) call(p, Callback::Deactivated);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set before on_aborting, so a state query made during that callback already sees ERROR.
    p.state = ERROR_STATE;
  }
  call(p, Callback::Aborting);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_stateChanged.notify_all();
}

// State and request change under one lock, so a woken caller never sees the request cleared with
// the old state.
void ExecutionContextEngine::settle(Participant& p, LifeCycleState state) {
  std::lock_guard<std::mutex> lock(m_mutex);
  p.state = state;
  p.pending = Request::None;
  p.taken = false;
  m_stateChanged.notify_all();
}

}  // namespace core
}  // namespace RTC
