// Scripted transfer peers (an InPortCdr, an OutPortCdr): each call answers a
// fixed status, throws, or hangs until released, and is counted. The POA
// owns the servant; the test keeps only this handle and the shared state.
#ifndef TESTS_MIDDLEWARE_PORTS_FAKETRANSFER_H
#define TESTS_MIDDLEWARE_PORTS_FAKETRANSFER_H

#include <rtm/idl/DataPortSkel.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "OrbEnvironment.h"

namespace porttest {

enum class FakeBehaviour { Answer, ThrowTransient, Hang };

// What a scripted transfer object shares with its servant.
struct FakeState {
  FakeBehaviour behaviour = FakeBehaviour::Answer;
  OpenRTM::PortStatus answer = OpenRTM::PORT_OK;
  std::atomic<int> calls{0};
  std::mutex mutex;
  std::condition_variable wake;
  bool released = false;

  // One call as scripted; the answer to give when it returns.
  OpenRTM::PortStatus call() {
    ++calls;
    switch (behaviour) {
      case FakeBehaviour::Answer:
        break;
      case FakeBehaviour::ThrowTransient:
        throw CORBA::TRANSIENT(0, CORBA::COMPLETED_NO);
      case FakeBehaviour::Hang: {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait_for(lock, std::chrono::seconds(60), [this] { return released; });
        break;
      }
    }
    return answer;
  }
};

// Activates Servant (built from the shared state) on the test POA.
template <class Servant>
class FakeTransfer {
 public:
  explicit FakeTransfer(FakeBehaviour behaviour, OpenRTM::PortStatus answer = OpenRTM::PORT_OK)
      : m_state(std::make_shared<FakeState>()) {
    m_state->behaviour = behaviour;
    m_state->answer = answer;
    auto* servant = new Servant(m_state);
    m_id = testorb::poa()->activate_object(servant);
    servant->_remove_ref();
    CORBA::Object_var ref = testorb::poa()->id_to_reference(m_id.in());
    CORBA::String_var text = testorb::orb()->object_to_string(ref);
    m_ior = text.in();
  }
  ~FakeTransfer() {
    release();
    deactivate();
  }
  FakeTransfer(const FakeTransfer&) = delete;
  FakeTransfer& operator=(const FakeTransfer&) = delete;

  // Lets hanging calls return.
  void release() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->released = true;
    m_state->wake.notify_all();
  }
  // From now on callers get OBJECT_NOT_EXIST.
  void deactivate() {
    if (m_active) testorb::poa()->deactivate_object(m_id.in());
    m_active = false;
  }

  const std::string& ior() const { return m_ior; }
  int calls() const { return m_state->calls; }

 private:
  std::shared_ptr<FakeState> m_state;
  PortableServer::ObjectId_var m_id;
  std::string m_ior;
  bool m_active = true;
};

class FakeInPortCdrServant : public POA_OpenRTM::InPortCdr {
 public:
  explicit FakeInPortCdrServant(std::shared_ptr<FakeState> state) : m_state(std::move(state)) {}
  OpenRTM::PortStatus put(const OpenRTM::CdrData&) override { return m_state->call(); }

 private:
  std::shared_ptr<FakeState> m_state;
};

// Answers every get with an empty sample and the scripted status.
class FakeOutPortCdrServant : public POA_OpenRTM::OutPortCdr {
 public:
  explicit FakeOutPortCdrServant(std::shared_ptr<FakeState> state) : m_state(std::move(state)) {}
  OpenRTM::PortStatus get(OpenRTM::CdrData_out data) override {
    const OpenRTM::PortStatus status = m_state->call();
    data = new OpenRTM::CdrData;
    return status;
  }

 private:
  std::shared_ptr<FakeState> m_state;
};

using FakeInPortCdr = FakeTransfer<FakeInPortCdrServant>;
using FakeOutPortCdr = FakeTransfer<FakeOutPortCdrServant>;

}  // namespace porttest

#endif  // TESTS_MIDDLEWARE_PORTS_FAKETRANSFER_H
