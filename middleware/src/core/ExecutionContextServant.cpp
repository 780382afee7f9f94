/*
 * Exposes an ExecutionContextEngine as a CORBA object. createExecutionContext() starts the engine,
 * wraps it in the servant that fits its trigger mode and activates that in the POA;
 * deactivateExecutionContext() takes the object out again. The servants keep no state but a shared
 * pointer to the engine and pass calls on to it. Adding and removing a component also involves the
 * component, which must be attached before the engine lists it and is detached after the engine
 * drops it.
 */
#include "ExecutionContextServant.h"

#include <rtm/SystemLogger.h>

#include "common/ExceptionText.h"

namespace RTC {
namespace core {
namespace {

const Logger rtclog("ExecutionContext");

// The skeleton is a parameter so that both servant kinds share these operations; the externally
// triggered one only adds tick().
template <class Skeleton>
class ExecutionContextServant : public virtual Skeleton {
 public:
  // Not inlined: GCC 12 with the sanitizers misreads the virtual-base
  // layout of the skeletons when this is inlined next to the new-expression
  // (a false -Warray-bounds).
  __attribute__((noinline)) explicit ExecutionContextServant(
      std::shared_ptr<ExecutionContextEngine> engine)
      : m_engine(std::move(engine)) {}

  CORBA::Boolean is_running() override { return m_engine->isRunning(); }
  ReturnCode_t start() override { return m_engine->start(); }
  ReturnCode_t stop() override { return m_engine->stop(); }
  CORBA::Double get_rate() override { return m_engine->rate(); }
  ReturnCode_t set_rate(CORBA::Double rate) override { return m_engine->setRate(rate); }

  // The component learns its handle for this context through attach_context.
  ReturnCode_t add_component(LightweightRTObject_ptr comp) override {
    if (CORBA::is_nil(comp)) return BAD_PARAMETER;
    ExecutionContextHandle_t handle = -1;
    try {
      ExecutionContext_var self = this->_this();
      // Comes first because the engine needs the handle that the component hands out here.
      handle = comp->attach_context(self);
    } catch (...) {
      RTC_WARN(
          ("add_component: attach_context failed: %s", detail::describeCurrentException().c_str()));
      return BAD_PARAMETER;
    }
    // A negative handle is taken as a refusal, so there is no attachment to undo.
    if (handle < 0) return BAD_PARAMETER;
    // No servant pointers are given, so the callbacks go through the reference. The name serves
    // the log: handle 1000 appears as "participant 1000".
    const ReturnCode_t result =
        m_engine->addParticipant(comp, handle, "participant " + std::to_string(handle));
    // If the engine refuses, for example because the component is already listed, the attachment
    // just made is taken back.
    if (result != RTC_OK) detach(comp, handle);
    return result;
  }

  ReturnCode_t remove_component(LightweightRTObject_ptr comp) override {
    ExecutionContextHandle_t handle = -1;
    const ReturnCode_t result = m_engine->removeParticipant(comp, handle);
    // Detached only after the engine has let go; a refused removal, as of an ACTIVE component,
    // leaves the attachment in place.
    if (result == RTC_OK) detach(comp, handle);
    return result;
  }

  ReturnCode_t activate_component(LightweightRTObject_ptr comp) override {
    return m_engine->activate(comp);
  }
  ReturnCode_t deactivate_component(LightweightRTObject_ptr comp) override {
    return m_engine->deactivate(comp);
  }
  ReturnCode_t reset_component(LightweightRTObject_ptr comp) override {
    return m_engine->reset(comp);
  }
  LifeCycleState get_component_state(LightweightRTObject_ptr comp) override {
    return m_engine->state(comp);
  }
  // Externally triggered contexts report PERIODIC as well.
  ExecutionKind get_kind() override { return PERIODIC; }
  ExecutionContextProfile* get_profile() override { return m_engine->profile(); }

 protected:
  std::shared_ptr<ExecutionContextEngine> m_engine;

 private:
  // A failure is only logged, since by now the engine's answer is settled and is what the caller
  // gets.
  static void detach(LightweightRTObject_ptr comp, ExecutionContextHandle_t handle) {
    try {
      comp->detach_context(handle);
    } catch (...) {
      RTC_WARN(("detach_context failed: %s", detail::describeCurrentException().c_str()));
    }
  }
};

typedef ExecutionContextServant<POA_RTC::ExecutionContextService> PeriodicExecutionContextServant;

class ExtTrigExecutionContextServant
    : public ExecutionContextServant<POA_OpenRTM::ExtTrigExecutionContextService> {
 public:
  // Not inlined, for the reason given above.
  __attribute__((noinline)) explicit ExtTrigExecutionContextServant(
      std::shared_ptr<ExecutionContextEngine> engine)
      : ExecutionContextServant<POA_OpenRTM::ExtTrigExecutionContextService>(std::move(engine)) {}
  // Blocks the calling request until the cycle is done, unless the context is not running.
  void tick() override { m_engine->tick(); }
};

}  // namespace

ExecutionContextObject createExecutionContext(ExecutionContextSettings settings,
                                              const std::string& logName,
                                              PortableServer::POA_ptr poa) {
  ExecutionContextObject ec;
  // Copied first, because settings is moved into the engine on the next line.
  const TriggerMode mode = settings.mode;
  // The engine's thread starts here but has nothing to do until start() is called.
  ec.engine = ExecutionContextEngine::create(std::move(settings), logName);
  // Ownership passes to the POA: it deletes the servant once deactivated and
  // idle.
  PortableServer::ServantBase* servant = nullptr;
  if (mode == TriggerMode::External) {
    servant = new ExtTrigExecutionContextServant(ec.engine);
  } else {
    servant = new PeriodicExecutionContextServant(ec.engine);
  }
  ec.id = poa->activate_object(servant);
  ec.active = true;
  // activate_object() took a reference for the POA, so this drops the one from creation and leaves
  // the POA as sole holder.
  servant->_remove_ref();
  CORBA::Object_var object = poa->id_to_reference(ec.id);
  ec.ref = ExecutionContextService::_narrow(object);
  return ec;
}

// Does not end the engine's thread; that takes finish().
void deactivateExecutionContext(ExecutionContextObject& ec, PortableServer::POA_ptr poa) {
  if (!ec.active) return;
  // Cleared before the attempt, so a second call does nothing even if this one fails.
  ec.active = false;
  try {
    poa->deactivate_object(ec.id);
  } catch (...) {
    RTC_WARN(
        ("execution context deactivation failed: %s", detail::describeCurrentException().c_str()));
  }
}

}  // namespace core
}  // namespace RTC
