/*
 * Implements a component's life cycle and its CORBA interface. initialize() activates the CORBA
 * objects, runs the user's onInitialize and starts an execution context that is handed this object
 * for its callbacks; the on_* methods wrap the user's on* methods so that exceptions become
 * RTC_ERROR. exit() leaves the contexts, runs onFinalize and ends in shutDownObjects(), which
 * discard() and the destructor share. State lives in m_impl under a non-recursive mutex, so
 * initialize(), exit() and the rate methods copy what they need and release it before calling
 * contexts or user code.
 */
#include "rtm/RTObject.h"

#include <rtm/Manager.h>
#include <rtm/NVUtil.h>

#include "RTObjectImpl.h"
#include "SdoConfiguration.h"
#include "common/ExceptionText.h"
#include "common/Orb.h"

namespace RTC {
namespace {

// Context handles carry their kind: 0 to 999 index the owned contexts, 1000 and up the
// participating ones, so 1002 is slot 2 of participating.
const ExecutionContextHandle_t kParticipatingBase = 1000;
const ExecutionContextHandle_t kNoHandle = -1;

// The user callbacks never let an exception reach the execution context.
template <class Callback>
ReturnCode_t guarded(const Logger& rtclog, const char* name, Callback callback) {
  // The callback's own return code passes through unchanged; an exception is logged under name and
  // turned into RTC_ERROR.
  try {
    return callback();
  } catch (...) {
    RTC_ERROR(("%s threw %s", name, detail::describeCurrentException().c_str()));
    return RTC_ERROR;
  }
}

template <class Ref>
bool equivalent(Ref a, CORBA::Object_ptr b) {
  // A reference that is nil or whose comparison throws counts as different, so one broken context
  // does not end a search. _is_equivalent may also answer false for two references to one object,
  // so false is no proof that they differ.
  try {
    return !CORBA::is_nil(a) && a->_is_equivalent(b);
  } catch (...) {
    return false;
  }
}

void deactivateObject(PortableServer::POA_ptr poa, const PortableServer::ObjectId& id,
                      const Logger& rtclog, const char* what) {
  // Failures are just logged, so that shutDownObjects() goes on with its remaining objects.
  try {
    poa->deactivate_object(id);
  } catch (...) {
    RTC_WARN(("deactivating the %s failed: %s", what, detail::describeCurrentException().c_str()));
  }
}

// A new reference to the owned (handle < 1000) or participating context;
// nil for an unknown handle. The caller holds the component's mutex.
ExecutionContext_var contextOf(const std::vector<core::ExecutionContextObject>& owned,
                               const std::vector<ExecutionContextService_var>& participating,
                               RTC::UniqueId ec_id) {
  // Starts as nil and stays so when neither range matches. _duplicate gives the result its own
  // reference, which stays usable after the lock is released and the slot is emptied.
  ExecutionContext_var ec;
  if (ec_id >= 0 && ec_id < kParticipatingBase && static_cast<size_t>(ec_id) < owned.size()) {
    ec = ExecutionContext::_duplicate(owned[static_cast<size_t>(ec_id)].ref.in());
  } else if (ec_id >= kParticipatingBase &&
             static_cast<size_t>(ec_id - kParticipatingBase) < participating.size()) {
    ec = ExecutionContext::_duplicate(
        participating[static_cast<size_t>(ec_id - kParticipatingBase)].in());
  }
  return ec;
}

}  // namespace

constexpr std::chrono::milliseconds RTObject_impl::Impl::kFinishBound;

// m_configsets is a shared_ptr because initialize() also gives it to the SdoConfiguration servant,
// which the POA can keep until its running calls have returned.
RTObject_impl::RTObject_impl(Manager* manager)
    : rtclog("RTObject"),
      m_pManager(manager),
      m_configsets(std::make_shared<ConfigAdmin>()),
      m_impl(std::make_unique<Impl>(detail::poa())) {}

// The ORB argument is not used. With no manager set, exit() skips notifyExited().
RTObject_impl::RTObject_impl(CORBA::ORB_ptr, PortableServer::POA_ptr poa)
    : rtclog("RTObject"),
      m_pManager(nullptr),
      m_configsets(std::make_shared<ConfigAdmin>()),
      m_impl(std::make_unique<Impl>(poa)) {}

RTObject_impl::~RTObject_impl() {
  // Reached through the factory after exit() or discard(). A component
  // deleted otherwise is shut down here, without callbacks; its ports are
  // already gone (they are members of the derived class) and deactivate
  // themselves.
  shutDownObjects(false);
}

// The defaults return RTC_OK, so a derived component overrides just the callbacks it needs;
// on_initialize() and on_activated() take their further steps only with that value.
ReturnCode_t RTObject_impl::onInitialize() { return RTC_OK; }
ReturnCode_t RTObject_impl::onFinalize() { return RTC_OK; }
ReturnCode_t RTObject_impl::onStartup(UniqueId) { return RTC_OK; }
ReturnCode_t RTObject_impl::onShutdown(UniqueId) { return RTC_OK; }
ReturnCode_t RTObject_impl::onActivated(UniqueId) { return RTC_OK; }
ReturnCode_t RTObject_impl::onDeactivated(UniqueId) { return RTC_OK; }
ReturnCode_t RTObject_impl::onExecute(UniqueId) { return RTC_OK; }
ReturnCode_t RTObject_impl::onAborting(UniqueId) { return RTC_OK; }
ReturnCode_t RTObject_impl::onError(UniqueId) { return RTC_OK; }
ReturnCode_t RTObject_impl::onReset(UniqueId) { return RTC_OK; }
ReturnCode_t RTObject_impl::onStateUpdate(UniqueId) { return RTC_OK; }
ReturnCode_t RTObject_impl::onRateChanged(UniqueId) { return RTC_OK; }

// Configuration changes reach the bound variables after onInitialize, before
// onActivated, after onError and after every onStateUpdate: always on the
// thread that runs the callbacks, between two of them.
ReturnCode_t RTObject_impl::on_initialize() {
  const ReturnCode_t result = guarded(rtclog, "onInitialize", [this] { return onInitialize(); });
  if (result == RTC_OK) m_configsets->update();
  return result;
}

ReturnCode_t RTObject_impl::on_finalize() {
  return guarded(rtclog, "onFinalize", [this] { return onFinalize(); });
}

ReturnCode_t RTObject_impl::on_startup(ExecutionContextHandle_t h) {
  return guarded(rtclog, "onStartup", [this, h] { return onStartup(h); });
}

ReturnCode_t RTObject_impl::on_shutdown(ExecutionContextHandle_t h) {
  return guarded(rtclog, "onShutdown", [this, h] { return onShutdown(h); });
}

ReturnCode_t RTObject_impl::on_activated(ExecutionContextHandle_t h) {
  m_configsets->update();
  const ReturnCode_t result = guarded(rtclog, "onActivated", [this, h] { return onActivated(h); });
  // The ports' interfaces are activated only after onActivated succeeded; on failure they stay as
  // they were.
  if (result == RTC_OK) {
    for (PortBase* port : m_impl->localPorts()) port->activateInterfaces();
  }
  return result;
}

ReturnCode_t RTObject_impl::on_deactivated(ExecutionContextHandle_t h) {
  // The reverse order of on_activated(): the interfaces are deactivated before onDeactivated runs,
  // and whatever that callback returns.
  for (PortBase* port : m_impl->localPorts()) port->deactivateInterfaces();
  return guarded(rtclog, "onDeactivated", [this, h] { return onDeactivated(h); });
}

ReturnCode_t RTObject_impl::on_aborting(ExecutionContextHandle_t h) {
  return guarded(rtclog, "onAborting", [this, h] { return onAborting(h); });
}

ReturnCode_t RTObject_impl::on_error(ExecutionContextHandle_t h) {
  const ReturnCode_t result = guarded(rtclog, "onError", [this, h] { return onError(h); });
  // Done whatever onError returned, so that a parameter change can reach a component that is in
  // the error state.
  m_configsets->update();
  return result;
}

ReturnCode_t RTObject_impl::on_reset(ExecutionContextHandle_t h) {
  return guarded(rtclog, "onReset", [this, h] { return onReset(h); });
}

ReturnCode_t RTObject_impl::on_execute(ExecutionContextHandle_t h) {
  return guarded(rtclog, "onExecute", [this, h] { return onExecute(h); });
}

ReturnCode_t RTObject_impl::on_state_update(ExecutionContextHandle_t h) {
  const ReturnCode_t result =
      guarded(rtclog, "onStateUpdate", [this, h] { return onStateUpdate(h); });
  m_configsets->update();
  return result;
}

ReturnCode_t RTObject_impl::on_rate_changed(ExecutionContextHandle_t h) {
  return guarded(rtclog, "onRateChanged", [this, h] { return onRateChanged(h); });
}

ReturnCode_t RTObject_impl::initialize() {
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // Refuses a second call after success and any call once exit() has begun. After a failure
    // created is still false, so the call can be repeated; the checks further down then reuse the
    // objects already activated.
    if (m_impl->created || m_impl->exiting) return PRECONDITION_NOT_MET;
  }
  coil::Properties conf;
  coil::Properties execCxt;
  std::string activeSet;
  std::string instanceName;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // Copies are taken under the lock, because the later steps run user code and must not hold it:
    // getters such as getInstanceName() lock the same mutex.
    if (const coil::Properties* node = m_properties.findNode("conf")) conf = *node;
    if (const coil::Properties* node = m_properties.findNode("exec_cxt")) execCxt = *node;
    activeSet = m_properties.getProperty("configuration.active_config", "default");
    instanceName = m_properties.getProperty("instance_name");
  }
  // The sets are loaded before on_initialize(), whose closing update() applies them to the
  // variables bound in onInitialize.
  m_configsets->setConfigurationSets(conf, activeSet);
  if (!m_impl->configActive) {
    // The POA owns the servant from here on.
    auto* servant = new core::SdoConfiguration(m_configsets);
    m_impl->configId = m_impl->poa->activate_object(servant);
    // activate_object() took a reference of its own; dropping the creator's leaves the servant to
    // the POA, so deactivation deletes it once its calls are done.
    servant->_remove_ref();
    CORBA::Object_var object = m_impl->poa->id_to_reference(m_impl->configId);
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->configRef = SDOPackage::Configuration::_narrow(object);
    m_impl->configActive = true;
  }
  if (CORBA::is_nil(getObjRef())) {
    // No _remove_ref() follows here, unlike above: the creator keeps its reference, the one
    // isIdle() allows for.
    m_impl->servantId = m_impl->poa->activate_object(this);
    CORBA::Object_var object = m_impl->poa->id_to_reference(m_impl->servantId);
    // setObjRef() locks the mutex itself, so it has to come before the lock_guard; the other order
    // would deadlock.
    setObjRef(::RTC::RTObject::_narrow(object));
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->servantActive = true;
  }

  // The context's settings are checked before onInitialize: a component that
  // cannot get its context is not created.
  core::ExecutionContextSettings settings;
  if (!core::readExecutionContextSettings(execCxt, rtclog, settings)) {
    RTC_ERROR(("no execution context; the component is not created"));
    return RTC_ERROR;
  }
  const ReturnCode_t result = on_initialize();
  if (result != RTC_OK) {
    RTC_ERROR(("onInitialize returned %d; the component is not created", static_cast<int>(result)));
    return result;
  }

  core::ExecutionContextObject ec =
      core::createExecutionContext(std::move(settings), instanceName, m_impl->poa);
  ec.engine->setOwner(getObjRef());
  // Handle 0 is the index this context gets in owned by the push_back below, so
  // getExecutionContext(0) in a callback finds it.
  ec.engine->addParticipant(getObjRef(), 0, instanceName, this, this);
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->owned.push_back(ec);
    m_impl->created = true;
  }
  // Started last and without the lock: from here on callbacks can run on this object, and they
  // find the context registered and can take the mutex.
  ec.engine->start();
  return RTC_OK;
}

// Does no work itself; exit() does the shutting down. RTC_OK just tells that exit() has begun.
ReturnCode_t RTObject_impl::finalize() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_impl->exiting ? RTC_OK : PRECONDITION_NOT_MET;
}

ReturnCode_t RTObject_impl::exit() {
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->created) return PRECONDITION_NOT_MET;
    if (m_impl->exiting) return RTC_OK;
    // Set under the same lock as the test, so of two concurrent calls one does the work; the other
    // returns RTC_OK at once, perhaps before the component is down.
    m_impl->exiting = true;
  }
  RTObject_var self = ::RTC::RTObject::_duplicate(getObjRef());

  std::vector<ExecutionContextService_var> participating;
  std::vector<core::ExecutionContextObject> owned;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // The copies let the calls on the contexts run without the mutex; a context that calls back,
    // for instance detach_context(), would otherwise wait for it.
    participating = m_impl->participating;
    owned = m_impl->owned;
  }
  for (ExecutionContextService_var& ec : participating) {
    // Slots emptied by detach_context() stay in the vector as nil.
    if (CORBA::is_nil(ec)) continue;
    try {
      ec->deactivate_component(self);
      ec->remove_component(self);
    } catch (...) {
      RTC_WARN(("leaving a participating context failed: %s",
                detail::describeCurrentException().c_str()));
    }
  }
  bool stuck = false;
  for (core::ExecutionContextObject& ec : owned) {
    if (!ec.engine->finish(Impl::kFinishBound)) stuck = true;
  }
  // onFinalize must not run beside another callback of the same component, so it runs only when
  // each owned engine has finished within kFinishBound.
  if (stuck) {
    RTC_ERROR(("onFinalize skipped: a callback of the component is still running"));
  } else {
    on_finalize();
  }
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->stuck = stuck;
  }
  discard();
  // Comes last: no member is used after this call, which leaves the manager free to deal with the
  // component.
  if (m_pManager != nullptr) m_pManager->notifyExited(this);
  return RTC_OK;
}

// Includes the ports, since the derived class and its port members still exist here, unlike in the
// destructor.
void RTObject_impl::discard() { shutDownObjects(true); }

void RTObject_impl::shutDownObjects(bool withPorts) {
  std::vector<core::ExecutionContextObject> owned;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // The first caller does the work; the destructor of a component that went through exit() or
    // discard() returns here.
    if (m_impl->shutDown) return;
    m_impl->shutDown = true;
    owned = m_impl->owned;
  }
  bool stuck = false;
  for (core::ExecutionContextObject& ec : owned) {
    // The contexts are ended before the ports and objects they use are taken away. After exit()
    // the same engines are asked a second time.
    if (!ec.engine->finish(Impl::kFinishBound)) stuck = true;
  }
  for (PortBase* port : withPorts ? m_impl->localPorts() : std::vector<PortBase*>()) {
    // One try per port, so that a failing one does not keep the others from being shut down.
    try {
      port->shutdownPort();
    } catch (...) {
      RTC_WARN(("shutting down port %s failed: %s", port->getName(),
                detail::describeCurrentException().c_str()));
    }
  }
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  // Combined, not assigned: a stuck engine noted by exit() must not be forgotten when finish()
  // succeeds here.
  m_impl->stuck = m_impl->stuck || stuck;
  for (core::ExecutionContextObject& ec : m_impl->owned)
    core::deactivateExecutionContext(ec, m_impl->poa);
  if (m_impl->configActive) {
    m_impl->configActive = false;
    deactivateObject(m_impl->poa, m_impl->configId, rtclog, "configuration object");
  }
  if (m_impl->servantActive) {
    // The component's own object goes last. Until then the POA's reference keeps isIdle() false,
    // although shutDown was set at the start.
    m_impl->servantActive = false;
    deactivateObject(m_impl->poa, m_impl->servantId, rtclog, "component object");
  }
}

// Answers without waiting for running calls, so a caller who gets false has to ask again later.
bool RTObject_impl::isIdle() {
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->shutDown) return false;
  }
  // One reference is the creator's; the POA drops its own once the last
  // call on the component has returned. The ports and their providers are
  // parts of the component: a call still running on one of them would
  // outlive its deletion.
  if (_refcount_value() > 1) return false;
  for (PortBase* port : m_impl->localPorts()) {
    if (!port->isIdle()) return false;
  }
  return true;
}

// False after an engine did not finish in time: a callback may still be running on this object,
// and deleting it would pull the members from under that thread.
bool RTObject_impl::isSafeToDelete() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return !m_impl->stuck;
}

CORBA::Boolean RTObject_impl::is_alive(ExecutionContext_ptr exec_context) {
  if (CORBA::is_nil(exec_context)) return false;
  return get_context_handle(exec_context) != kNoHandle;
}

ExecutionContextHandle_t RTObject_impl::attach_context(ExecutionContext_ptr exec_context) {
  if (CORBA::is_nil(exec_context)) return kNoHandle;
  ExecutionContextService_var ec;
  try {
    // A context that is no ExecutionContextService is turned away with kNoHandle, whether _narrow
    // throws or returns nil. This happens before the mutex is locked, as _narrow may be a remote
    // call.
    ec = ExecutionContextService::_narrow(exec_context);
  } catch (...) {
    RTC_WARN(("attach_context: %s", detail::describeCurrentException().c_str()));
  }
  if (CORBA::is_nil(ec)) return kNoHandle;
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  std::vector<ExecutionContextService_var>& slots = m_impl->participating;
  // Takes the first empty slot, so handles already given out keep their meaning: with slots A,
  // nil, C the new context gets 1001; with A, B, C it is appended and gets 1003.
  size_t index = 0;
  while (index < slots.size() && !CORBA::is_nil(slots[index])) ++index;
  if (index == slots.size()) slots.push_back(ExecutionContextService::_nil());
  slots[index] = ec;
  return kParticipatingBase + static_cast<ExecutionContextHandle_t>(index);
}

ReturnCode_t RTObject_impl::detach_context(ExecutionContextHandle_t exec_handle) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  // Handles below 1000 name owned contexts, which cannot be detached.
  if (exec_handle < kParticipatingBase) return BAD_PARAMETER;
  const size_t index = static_cast<size_t>(exec_handle - kParticipatingBase);
  if (index >= m_impl->participating.size() || CORBA::is_nil(m_impl->participating[index]))
    return BAD_PARAMETER;
  // Emptied, not erased: erasing slot 0 would turn handle 1001 into 1000.
  m_impl->participating[index] = ExecutionContextService::_nil();
  return RTC_OK;
}

ExecutionContext_ptr RTObject_impl::get_context(ExecutionContextHandle_t exec_handle) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  // _retn() hands the new reference to the caller, who has to release it; an unknown handle gives
  // nil.
  return contextOf(m_impl->owned, m_impl->participating, exec_handle)._retn();
}

ExecutionContextList* RTObject_impl::get_owned_contexts() {
  ExecutionContextList_var result = new ExecutionContextList;
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  result->length(static_cast<CORBA::ULong>(m_impl->owned.size()));
  for (CORBA::ULong i = 0; i < result->length(); ++i) {
    result[i] = ExecutionContext::_duplicate(m_impl->owned[i].ref.in());
  }
  return result._retn();
}

ExecutionContextList* RTObject_impl::get_participating_contexts() {
  ExecutionContextList_var result = new ExecutionContextList;
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  CORBA::ULong count = 0;
  // Sized for all slots, then cut to the filled ones: A, nil, C gives length 3, then 2. Positions
  // in this list therefore need not match the handles.
  result->length(static_cast<CORBA::ULong>(m_impl->participating.size()));
  for (const ExecutionContextService_var& ec : m_impl->participating) {
    if (!CORBA::is_nil(ec)) result[count++] = ExecutionContext::_duplicate(ec.in());
  }
  result->length(count);
  return result._retn();
}

ExecutionContextHandle_t RTObject_impl::get_context_handle(ExecutionContext_ptr cxt) {
  if (CORBA::is_nil(cxt)) return kNoHandle;
  std::vector<core::ExecutionContextObject> owned;
  std::vector<ExecutionContextService_var> participating;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    owned = m_impl->owned;
    participating = m_impl->participating;
  }
  for (size_t i = 0; i < owned.size(); ++i) {
    if (equivalent(owned[i].ref.in(), cxt)) return static_cast<ExecutionContextHandle_t>(i);
  }
  for (size_t i = 0; i < participating.size(); ++i) {
    if (equivalent(participating[i].in(), cxt))
      return kParticipatingBase + static_cast<ExecutionContextHandle_t>(i);
  }
  return kNoHandle;
}

SDOPackage::OrganizationList* RTObject_impl::get_owned_organizations() {
  return new SDOPackage::OrganizationList;
}

// The receiver frees the returned string, hence the copy.
char* RTObject_impl::get_sdo_id() { return CORBA::string_dup(getInstanceName()); }

char* RTObject_impl::get_sdo_type() { return CORBA::string_dup(getDescription()); }

SDOPackage::DeviceProfile* RTObject_impl::get_device_profile() {
  SDOPackage::DeviceProfile_var profile = new SDOPackage::DeviceProfile;
  profile->device_type = CORBA::string_dup("");
  profile->manufacturer = CORBA::string_dup("");
  profile->model = CORBA::string_dup("");
  profile->version = CORBA::string_dup("");
  return profile._retn();
}

SDOPackage::ServiceProfileList* RTObject_impl::get_service_profiles() {
  return new SDOPackage::ServiceProfileList;
}

SDOPackage::ServiceProfile* RTObject_impl::get_service_profile(const char*) {
  throw SDOPackage::InvalidParameter("no such service profile");
}

SDOPackage::SDOService_ptr RTObject_impl::get_sdo_service(const char*) {
  throw SDOPackage::InvalidParameter("no such service");
}

SDOPackage::Configuration_ptr RTObject_impl::get_configuration() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  // configRef is set in initialize(); before that there is nothing to hand out.
  if (CORBA::is_nil(m_impl->configRef))
    throw SDOPackage::NotAvailable("the component is not initialised");
  return SDOPackage::Configuration::_duplicate(m_impl->configRef.in());
}

SDOPackage::Monitoring_ptr RTObject_impl::get_monitoring() {
  throw SDOPackage::InterfaceNotImplemented("monitoring is not supported");
}

SDOPackage::OrganizationList* RTObject_impl::get_organizations() {
  return new SDOPackage::OrganizationList;
}

SDOPackage::NVList* RTObject_impl::get_status_list() { return new SDOPackage::NVList; }

CORBA::Any* RTObject_impl::get_status(const char*) {
  throw SDOPackage::InvalidParameter("no such status");
}

ComponentProfile* RTObject_impl::get_component_profile() {
  ComponentProfile_var profile = new ComponentProfile;
  {
    // One lock covers all property reads, so the fields fit together; it is released before the
    // ports are asked, as a port may be remote.
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    profile->instance_name = CORBA::string_dup(m_properties.getProperty("instance_name").c_str());
    profile->type_name = CORBA::string_dup(m_properties.getProperty("type_name").c_str());
    profile->description = CORBA::string_dup(m_properties.getProperty("description").c_str());
    profile->version = CORBA::string_dup(m_properties.getProperty("version").c_str());
    profile->vendor = CORBA::string_dup(m_properties.getProperty("vendor").c_str());
    profile->category = CORBA::string_dup(m_properties.getProperty("category").c_str());
    NVUtil::copyFromProperties(profile->properties, m_properties);
  }
  profile->parent = ::RTC::RTObject::_nil();
  CORBA::ULong count = 0;
  const std::vector<Impl::PortEntry> ports = m_impl->portSnapshot();
  profile->port_profiles.length(static_cast<CORBA::ULong>(ports.size()));
  for (const Impl::PortEntry& entry : ports) {
    try {
      PortProfile_var port =
          entry.local != nullptr ? entry.local->getPortProfile() : entry.ref->get_port_profile();
      // count grows only once a profile has arrived, so a failing port leaves no gap: of 3 ports
      // with one failing, 2 entries remain after the final length().
      profile->port_profiles[count++] = port.in();
    } catch (...) {
      RTC_WARN(("get_component_profile: a port profile is unavailable: %s",
                detail::describeCurrentException().c_str()));
    }
  }
  profile->port_profiles.length(count);
  return profile._retn();
}

PortServiceList* RTObject_impl::get_ports() {
  PortServiceList_var result = new PortServiceList;
  const std::vector<Impl::PortEntry> ports = m_impl->portSnapshot();
  result->length(static_cast<CORBA::ULong>(ports.size()));
  for (CORBA::ULong i = 0; i < result->length(); ++i)
    result[i] = PortService::_duplicate(ports[i].ref.in());
  return result._retn();
}

const char* RTObject_impl::getInstanceName() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_properties.getProperty("instance_name").c_str();
}

void RTObject_impl::setInstanceName(const char* instance_name) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  // A null name is stored as empty text. initialize() copies the name for the execution context,
  // so it has to be set before that call.
  m_properties.setProperty("instance_name", instance_name ? instance_name : "");
  rtclog.setName(instance_name ? instance_name : "");
}

const char* RTObject_impl::getTypeName() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_properties.getProperty("type_name").c_str();
}

const char* RTObject_impl::getDescription() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_properties.getProperty("description").c_str();
}

const char* RTObject_impl::getVersion() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_properties.getProperty("version").c_str();
}

const char* RTObject_impl::getVendor() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_properties.getProperty("vendor").c_str();
}

const char* RTObject_impl::getCategory() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_properties.getProperty("category").c_str();
}

void RTObject_impl::setProperties(const coil::Properties& prop) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_properties << prop;
  const std::string& name = m_properties.getProperty("instance_name");
  // Keeps the logger's name when there is no instance_name, where setInstanceName() would pass on
  // the empty one.
  if (!name.empty()) rtclog.setName(name);
}

coil::Properties& RTObject_impl::getProperties() { return m_properties; }

ConfigAdmin& RTObject_impl::getConfigService() { return *m_configsets; }

void RTObject_impl::updateParameters(const char* config_set) { m_configsets->update(config_set); }

void RTObject_impl::setObjRef(const RTObject_ptr rtobj) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->objref = ::RTC::RTObject::_duplicate(rtobj);
}

// Lends the stored reference: the caller must not release it and duplicates it to keep it, as
// exit() does.
RTObject_ptr RTObject_impl::getObjRef() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_impl->objref.in();
}

ExecutionContext_ptr RTObject_impl::getExecutionContext(RTC::UniqueId ec_id) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  if (ec_id >= 0 && ec_id < kParticipatingBase &&
      static_cast<size_t>(ec_id) < m_impl->owned.size()) {
    return m_impl->owned[static_cast<size_t>(ec_id)].ref.in();
  }
  ExecutionContext_var ec = contextOf(m_impl->owned, m_impl->participating, ec_id);
  if (CORBA::is_nil(ec)) return ExecutionContext::_nil();
  // A participating context can be detached later, which releases the slot's reference. lent holds
  // another, so the pointer returned here stays valid; reusing an equivalent entry keeps repeated
  // calls from adding one each time.
  for (const ExecutionContext_var& kept : m_impl->lent) {
    if (equivalent(kept.in(), ec.in())) return kept.in();
  }
  m_impl->lent.push_back(ec);
  return m_impl->lent.back().in();
}

double RTObject_impl::getExecutionRate(RTC::UniqueId ec_id) {
  ExecutionContext_var ec;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // ec holds its own reference, so get_rate() can run without the lock even if the context is
    // detached meanwhile.
    ec = contextOf(m_impl->owned, m_impl->participating, ec_id);
  }
  if (CORBA::is_nil(ec)) return 0.0;
  try {
    return ec->get_rate();
  } catch (...) {
    RTC_WARN(("get_rate failed: %s", detail::describeCurrentException().c_str()));
    return 0.0;
  }
}

ReturnCode_t RTObject_impl::setExecutionRate(RTC::UniqueId ec_id, double rate) {
  ExecutionContext_var ec;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    ec = contextOf(m_impl->owned, m_impl->participating, ec_id);
  }
  // An unknown handle gives BAD_PARAMETER and an exception gives RTC_ERROR; otherwise the
  // context's own return code is passed on.
  if (CORBA::is_nil(ec)) return BAD_PARAMETER;
  try {
    return ec->set_rate(rate);
  } catch (...) {
    RTC_WARN(("set_rate failed: %s", detail::describeCurrentException().c_str()));
    return RTC_ERROR;
  }
}

}  // namespace RTC
