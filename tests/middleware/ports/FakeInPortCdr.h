// A scripted InPortCdr peer: answers a fixed status, throws, or hangs until
// released, and counts the puts it saw. The POA owns the servant; the test
// keeps only this handle and the shared state.
#ifndef TESTS_MIDDLEWARE_PORTS_FAKEINPORTCDR_H
#define TESTS_MIDDLEWARE_PORTS_FAKEINPORTCDR_H

#include <rtm/idl/DataPortSkel.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "OrbEnvironment.h"

namespace porttest {

// Runs a CORBA servant inside the test process whose put follows a script fixed at construction.
// The constructor activates the servant on the test POA and keeps its stringified reference, which
// a test hands to the code that is to call it. Calls arrive through the ORB and meet the test only
// in the shared State, where the count rises and a hanging put waits for release.
enum class FakeBehaviour { Answer, ThrowTransient, Hang };

class FakeInPortCdr {
 public:
  explicit FakeInPortCdr(FakeBehaviour behaviour, OpenRTM::PortStatus answer = OpenRTM::PORT_OK)
      : m_state(std::make_shared<State>()) {
    // Set before activation, so put can read both fields without the lock.
    m_state->behaviour = behaviour;
    m_state->answer = answer;
    auto* servant = new Servant(m_state);
    m_id = testorb::poa()->activate_object(servant);
    // Activation took its own reference; dropping the creator's lets deactivation destroy the
    // servant.
    servant->_remove_ref();
    CORBA::Object_var ref = testorb::poa()->id_to_reference(m_id.in());
    CORBA::String_var text = testorb::orb()->object_to_string(ref);
    m_ior = text.in();
  }
  ~FakeInPortCdr() {
    // Comes first so that a hanging put returns now, not after its 60 seconds.
    release();
    deactivate();
  }
  FakeInPortCdr(const FakeInPortCdr&) = delete;
  FakeInPortCdr& operator=(const FakeInPortCdr&) = delete;

  // Lets hanging calls return.
  void release() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Never reset: a Hang put arriving later returns at once.
    m_state->released = true;
    m_state->wake.notify_all();
  }
  // From now on callers get OBJECT_NOT_EXIST.
  void deactivate() {
    // The destructor calls this again after a test has; a second deactivate_object would throw
    // ObjectNotActive.
    if (m_active) testorb::poa()->deactivate_object(m_id.in());
    m_active = false;
  }

  const std::string& ior() const { return m_ior; }
  int calls() const { return m_state->calls; }

 private:
  // Held by handle and servant alike, so a put still running can outlive the handle.
  struct State {
    FakeBehaviour behaviour = FakeBehaviour::Answer;
    OpenRTM::PortStatus answer = OpenRTM::PORT_OK;
    std::atomic<int> calls{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
  };

  class Servant : public POA_OpenRTM::InPortCdr {
   public:
    explicit Servant(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    OpenRTM::PortStatus put(const OpenRTM::CdrData&) override {
      // Counted on entry, so throwing and still hanging calls show in calls() too.
      ++m_state->calls;
      switch (m_state->behaviour) {
        case FakeBehaviour::Answer:
          break;
        case FakeBehaviour::ThrowTransient:
          throw CORBA::TRANSIENT(0, CORBA::COMPLETED_NO);
        case FakeBehaviour::Hang: {
          std::unique_lock<std::mutex> lock(m_state->mutex);
          // Release and timeout both end in the scripted answer.
          m_state->wake.wait_for(lock, std::chrono::seconds(60),
                                 [this] { return m_state->released; });
          break;
        }
      }
      return m_state->answer;
    }

   private:
    std::shared_ptr<State> m_state;
  };

  std::shared_ptr<State> m_state;
  PortableServer::ObjectId_var m_id;
  std::string m_ior;
  bool m_active = true;
};

}  // namespace porttest

#endif  // TESTS_MIDDLEWARE_PORTS_FAKEINPORTCDR_H
