/*
 * Keeps one port's profile and list of connectors, and builds or releases a connector by passing a
 * call along the ports in its profile. connect and disconnect start such a chain; notify_connect
 * and notify_disconnect do this port's share and hand the call on. m_mutex guards the profile and
 * is released before other ports are called, since a chain can come back to this port on another
 * thread. Profile queries first let the m_reaper queue look for gone peers and wait briefly for
 * the outcome. Shutdown stops that queue, then disconnects, and deactivates the servant last.
 */
#include "rtm/PortBase.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "coil/UUID.h"
#include "common/ExceptionText.h"
#include "common/Orb.h"
#include "ports/ConnectorProfileCheck.h"
#include "ports/PeerGone.h"
#include "ports/PortProperties.h"
#include "ports/ReturnCodeText.h"
#include "ports/Servant.h"
#include "ports/TaskQueue.h"

namespace RTC {
namespace {

// Calls on other ports (the notify chains) end after this long even when a
// peer hangs; a chain of a few ports answers in far less.
constexpr CORBA::ULong kPeerCallTimeoutMs = 10000;

// Asking whether a peer still exists; a peer that does not answer in time
// is kept.
constexpr CORBA::ULong kPingTimeoutMs = 2000;

// How long a profile query waits for the check of the peers: enough for
// peers that refuse at once, far less than a ping of a peer that is silent.
constexpr long kGoneCheckWaitMs = 250;

// Sets the timeout on the reference passed in and returns that same reference, so ownership does
// not change and the result lives only as long as the caller's.
PortService_ptr bounded(PortService_ptr port) {
  omniORB::setClientCallTimeout(port, kPeerCallTimeoutMs);
  return port;
}

// At most this many connectors' peers are asked at once.
constexpr CORBA::ULong kPeerCheckThreads = 8;

// A reference of its own to the peer, with the ping's short timeout: the
// profile's references are shared with the connector's calls, which run at
// the same time on other threads with a timeout of their own.
PortService_var pingReference(PortService_ptr port) {
  CORBA::ORB_ptr orb = detail::orb();
  const CORBA::String_var ior = orb->object_to_string(port);
  CORBA::Object_var object = orb->string_to_object(ior.in());
  // Unchecked, because a checked narrow may call the peer to ask its type, and that call would run
  // before the short timeout is set.
  PortService_var peer = PortService::_unchecked_narrow(object.in());
  omniORB::setClientCallTimeout(peer.in(), kPingTimeoutMs);
  return peer;
}

// Whether a port of the connector other than self is known gone.
bool peerOfConnectorIsGone(const ConnectorProfile& connector, PortService_ptr self) {
  const PortServiceList& ports = connector.ports;
  for (CORBA::ULong p = 0; p < ports.length(); ++p) {
    if (CORBA::is_nil(ports[p]) || ports[p]->_is_equivalent(self)) continue;
    if (ports::peerIsGone(pingReference(ports[p]).in())) return true;
  }
  return false;
}

// Position of self in ports, or kNotListed.
constexpr CORBA::Long kNotListed = -1;
CORBA::Long indexOf(const PortServiceList& ports, PortService_ptr self) {
  for (CORBA::ULong i = 0; i < ports.length(); ++i) {
    if (!CORBA::is_nil(ports[i]) && ports[i]->_is_equivalent(self))
      return static_cast<CORBA::Long>(i);
  }
  return kNotListed;
}

CORBA::Long findProfile(const ConnectorProfileList& list, const char* id) {
  for (CORBA::ULong i = 0; i < list.length(); ++i) {
    // The first match is enough because storeConnector keeps ids unique in the list. id must not
    // be null.
    if (std::string(list[i].connector_id.in()) == id) return static_cast<CORBA::Long>(i);
  }
  return kNotListed;
}

// The caller holds m_mutex and passes an index inside the list, so the list is not empty and the
// new length cannot wrap. Erasing index 1 of A, B, C moves C to slot 1 and cuts the length to 2.
void eraseAt(ConnectorProfileList& list, CORBA::ULong index) {
  for (CORBA::ULong i = index; i + 1 < list.length(); ++i) list[i] = list[i + 1];
  list.length(list.length() - 1);
}

}  // namespace

PortBase::PortBase(const char* name)
    : rtclog(name ? name : ""),
      m_shortName(name ? name : ""),
      m_reaper(std::make_unique<ports::TaskQueue>()) {
  m_profile.name = CORBA::string_dup(m_shortName.c_str());
  m_profile.port_ref = RTC::PortService::_nil();
  m_profile.owner = RTObject::_nil();
}

PortBase::~PortBase() {
  // Queued tasks capture this, so the queue stops before the servant and the members go.
  m_reaper->stop();
  deactivatePortServant();
}

const char* PortBase::getName() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The pointer refers to the profile's own string, so it is valid only until setOwner replaces
  // the name.
  return m_profile.name.in();
}

void PortBase::setOwner(RTObject_ptr owner, const char* instanceName) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_profile.owner = RTObject::_duplicate(owner);
  m_instanceName = instanceName ? instanceName : "";
  // A name that already has a dot counts as qualified and stays. With instance "Arm0", "in"
  // becomes "Arm0.in", while "Arm0.in" is left alone.
  if (m_shortName.find('.') == std::string::npos && !m_instanceName.empty()) {
    m_profile.name = CORBA::string_dup((m_instanceName + "." + m_shortName).c_str());
  }
  rtclog = Logger(m_profile.name.in());
}

std::string PortBase::instanceName() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_instanceName.empty()) return m_instanceName;
  // Before setOwner has given an instance name, the part before the first dot stands in for it:
  // "Arm0.in" gives "Arm0", and "in" gives an empty string.
  const std::string::size_type dot = m_shortName.find('.');
  return dot == std::string::npos ? std::string() : m_shortName.substr(0, dot);
}

std::string PortBase::shortName() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const std::string::size_type dot = m_shortName.find('.');
  return dot == std::string::npos ? m_shortName : m_shortName.substr(dot + 1);
}

PortService_ptr PortBase::getPortRef() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Activation happens on first use, and the caller borrows the reference without owning it.
  // m_objref is kept after deactivation, so a late call gets the old reference and does not
  // activate the port again.
  if (!CORBA::is_nil(m_objref)) return m_objref.in();
  PortableServer::POA_ptr poa = detail::poa();
  if (CORBA::is_nil(poa)) {
    RTC_ERROR_STR("no POA to activate the port on");
    return RTC::PortService::_nil();
  }
  try {
    // Must be read before activate_object, which makes the POA take a reference of its own. isIdle
    // and deactivatePortServant use this count as the level without the POA.
    m_idleRefCount = _refcount_value();
    m_servantId = poa->activate_object(this);
    CORBA::Object_var obj = poa->id_to_reference(m_servantId.in());
    m_objref = RTC::PortService::_narrow(obj);
    m_profile.port_ref = RTC::PortService::_duplicate(m_objref);
  } catch (const CORBA::Exception& e) {
    RTC_ERROR(("activating the port failed: %s", RTC::detail::describe(e).c_str()));
  }
  return m_objref.in();
}

PortProfile* PortBase::getPortProfile() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return new PortProfile(m_profile);
}

void PortBase::activateInterfaces() {}
void PortBase::deactivateInterfaces() {}

void PortBase::shutdownPort() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_shutDown) return;
    // Set under the lock and before anything is torn down: a second shutdown returns at once,
    // queries waiting for a peer check wake up, and a running check stops taking connectors.
    m_shutDown = true;
    m_peersChecked.notify_all();
  }
  m_reaper->stop();
  // The servant is still active here because a disconnect chain may call this port through its own
  // reference. Interfaces and servant go only once the connectors are released.
  disconnect_all();
  deactivateInterfaces();
  deactivatePortServant();
}

void PortBase::disconnectLater(const std::string& id) {
  // The id is captured by value, since the caller's string may be gone when the queue runs the
  // task.
  m_reaper->post([this, id] { disconnect(id.c_str()); });
}

void PortBase::deactivatePortServant() {
  PortableServer::ObjectId_var id;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The id is null when the port was never activated or another call has already taken it.
    // Taking it out under the lock lets just one caller deactivate, so the destructor does nothing
    // more after shutdownPort.
    if (!m_servantId.operator->()) return;
    id = m_servantId._retn();
  }
  ports::deactivateOwnedServant(*this, id.in(), m_idleRefCount, rtclog);
}

bool PortBase::isIdle() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return _refcount_value() <= m_idleRefCount;
}

PortProfile* PortBase::get_port_profile() {
  dropConnectorsOfGonePeers();
  return getPortProfile();
}

void PortBase::dropConnectorsOfGonePeers() {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (m_shutDown || CORBA::is_nil(m_objref) || m_profile.connector_profiles.length() == 0) return;
  // The count is read before a check is posted and while the lock is held, so the end of that
  // check cannot be missed. If it is 4 here, the wait ends when it becomes 5, at shutdown, or
  // after 250 ms. One check runs at a time, and later queries wait for the one under way.
  const unsigned long done = m_peerChecksDone;
  if (!m_checkingPeers) {
    m_checkingPeers = true;
    // The check works on copies, so it can ask slow peers without holding the lock while the real
    // list changes.
    ConnectorProfileList connectors = m_profile.connector_profiles;
    PortService_var self = RTC::PortService::_duplicate(m_objref);
    m_reaper->post([this, connectors, self] { checkPeers(connectors, self); });
  }
  // A check already running (a peer that does not answer) is not waited for
  // beyond this either.
  m_peersChecked.wait_for(lock, std::chrono::milliseconds(kGoneCheckWaitMs),
                          [&] { return m_peerChecksDone != done || m_shutDown; });
}

void PortBase::checkPeers(const ConnectorProfileList& connectors, const PortService_var& self) {
  // The connectors are checked side by side, so that a peer which refuses at
  // once is dropped whatever silent peers stand before it in the list.
  std::atomic<CORBA::ULong> next{0};
  const auto checkSome = [&] {
    // The shared counter gives each index to one thread only, and a thread that finishes early
    // takes the next connector instead of waiting for a slow one.
    for (CORBA::ULong i = next++; i < connectors.length(); i = next++) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_shutDown) return;  // the connectors go anyway
      }
      // Nothing may escape from here: an exception leaving a helper thread would end the process,
      // and one leaving this thread would skip the joins below.
      try {
        if (!peerOfConnectorIsGone(connectors[i], self.in())) continue;
        RTC_WARN(("connector %s: a peer port is gone; dropping the connector",
                  connectors[i].connector_id.in()));
        disconnect(connectors[i].connector_id.in());
      } catch (...) {
        // The next query checks again.
        RTC_WARN(("connector %s: checking its peers failed: %s", connectors[i].connector_id.in(),
                  detail::describeCurrentException().c_str()));
      }
    }
  };
  std::vector<std::thread> helpers;
  // The calling thread counts as one of them, so 3 connectors start 2 helpers and 20 connectors
  // start 7.
  const CORBA::ULong helperCount = std::min(connectors.length(), kPeerCheckThreads);
  try {
    for (CORBA::ULong t = 1; t < helperCount; ++t) helpers.emplace_back(checkSome);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones running, and this one, do the rest.
  }
  checkSome();
  // The helpers use next, connectors and self by reference, so they must all end before this
  // function returns.
  for (std::thread& helper : helpers) helper.join();
  std::lock_guard<std::mutex> lock(m_mutex);
  // Flag and count change under one lock, after the last disconnect, so a query that wakes sees
  // the shortened list and the next one can start a new check.
  m_checkingPeers = false;
  ++m_peerChecksDone;
  m_peersChecked.notify_all();
}

ConnectorProfileList* PortBase::get_connector_profiles() {
  dropConnectorsOfGonePeers();
  std::lock_guard<std::mutex> lock(m_mutex);
  return new ConnectorProfileList(m_profile.connector_profiles);
}

ConnectorProfile* PortBase::get_connector_profile(const char* connector_id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CORBA::Long index = findProfile(m_profile.connector_profiles, connector_id);
  // An unknown id gives an empty profile, because a CORBA operation may not return a null pointer
  // for a struct.
  if (index == kNotListed) return new ConnectorProfile();
  return new ConnectorProfile(m_profile.connector_profiles[static_cast<CORBA::ULong>(index)]);
}

bool PortBase::holdsConnector(const char* connector_id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return findProfile(m_profile.connector_profiles, connector_id) != kNotListed;
}

// Hook for derived ports: connect calls it once the id is settled and before any port sees the
// profile, so what it changes travels down the chain.
void PortBase::prepareConnect(ConnectorProfile&) {}

ReturnCode_t PortBase::connect(ConnectorProfile& connector_profile) {
  const std::string problem = ports::connectorProfileProblem(connector_profile);
  if (!problem.empty()) {
    RTC_ERROR(("connect refused: %s", problem.c_str()));
    return BAD_PARAMETER;
  }
  if (connector_profile.ports.length() == 0 || CORBA::is_nil(connector_profile.ports[0])) {
    RTC_ERROR_STR("connect refused: the connector profile lists no first port");
    return BAD_PARAMETER;
  }
  if (std::string(connector_profile.connector_id.in()).empty()) {
    connector_profile.connector_id = CORBA::string_dup(coil::generateUuid().c_str());
  } else if (holdsConnector(connector_profile.connector_id.in())) {
    // Going on would let storeConnector overwrite the profile of the connector that already has
    // this id.
    RTC_ERROR(("connect refused: connector id %s is already in use",
               connector_profile.connector_id.in()));
    return PRECONDITION_NOT_MET;
  }
  const std::string id = connector_profile.connector_id.in();
  prepareConnect(connector_profile);
  // Starts as a failure, so that an exception below also leads to the clean-up.
  ReturnCode_t result = BAD_PARAMETER;
  bool starts = false;
  try {
    // The profile passed the checks above: this port, when it starts the
    // chain, need not check it again.
    PortService_ptr first = connector_profile.ports[0];
    starts = first->_is_equivalent(getPortRef());
    result = starts ? joinConnector(connector_profile)
                    : bounded(first)->notify_connect(connector_profile);
  } catch (...) {
    // Whatever failed, the ports that stored the connector forget it below.
    RTC_ERROR(("connect %s: %s: %s", id.c_str(),
               starts ? "joining the connector failed"
                      : "the first port of the profile is unreachable",
               RTC::detail::describeCurrentException().c_str()));
  }
  if (result != RTC_OK) {
    RTC_ERROR(("connect %s refused: %s", id.c_str(), ports::toString(result)));
    cleanUpFailedConnect(connector_profile);
  }
  return result;
}

// Every port that stored the connector forgets it; notify_disconnect on a
// port that never stored it only answers BAD_PARAMETER.
void PortBase::cleanUpFailedConnect(const ConnectorProfile& profile) {
  const std::string id = profile.connector_id.in();
  ConnectorProfile copy(profile);
  // Each port is told directly, because a port that does not know the id answers without passing
  // the call on. With ports A, B, C and B never having stored it, the chain from A stops at B and
  // only the direct call reaches C.
  for (CORBA::ULong i = 0; i < copy.ports.length(); ++i) {
    if (CORBA::is_nil(copy.ports[i])) continue;
    try {
      bounded(copy.ports[i])->notify_disconnect(id.c_str());
    } catch (const CORBA::Exception&) {
      // An unreachable port holds nothing of ours that we could release.
    }
  }
  // Covers the case where this port is not in the list or could not be reached through its own
  // reference.
  if (holdsConnector(id.c_str())) notify_disconnect(id.c_str());
}

ReturnCode_t PortBase::notify_connect(ConnectorProfile& connector_profile) {
  // Checked before anything is published, so that no port keeps a part.
  const std::string problem = ports::connectorProfileProblem(connector_profile);
  if (!problem.empty()) {
    RTC_ERROR(("notify_connect refused: %s", problem.c_str()));
    return BAD_PARAMETER;
  }
  return joinConnector(connector_profile);
}

ReturnCode_t PortBase::joinConnector(ConnectorProfile& connector_profile) {
  const std::string id = connector_profile.connector_id.in();
  if (indexOf(connector_profile.ports, getPortRef()) == kNotListed) {
    RTC_ERROR(("notify_connect %s: this port is not in the profile's port list", id.c_str()));
    return BAD_PARAMETER;
  }
  // The order makes the chain work: each port publishes on the way down and subscribes on the way
  // back. With A, B, C they publish in that order and subscribe as C, B, A, so every port
  // subscribes with what the later ones wrote into the profile.
  const ReturnCode_t published = publishInterfaces(connector_profile);
  if (published != RTC_OK) {
    RTC_ERROR(("connector %s: publishing this port's interfaces failed: %s", id.c_str(),
               ports::toString(published)));
  }
  const ReturnCode_t next = connectNext(connector_profile);
  // After a failed publish there is nothing to subscribe with.
  const ReturnCode_t subscribed =
      published == RTC_OK ? subscribeInterfaces(connector_profile) : published;
  if (subscribed != RTC_OK && published == RTC_OK) {
    RTC_ERROR(("connector %s: subscribing to the peers' interfaces failed: %s", id.c_str(),
               ports::toString(subscribed)));
  }
  // Stored even after a failure, because notify_disconnect releases only connectors it finds in
  // the list; without the entry a half-made connector could not be undone.
  storeConnector(connector_profile);
  // The earliest step that failed gives the answer.
  for (ReturnCode_t r : {published, next, subscribed}) {
    if (r != RTC_OK) return r;
  }
  return RTC_OK;
}

ReturnCode_t PortBase::connectNext(ConnectorProfile& profile) {
  const CORBA::Long self = indexOf(profile.ports, getPortRef());
  const CORBA::ULong next = static_cast<CORBA::ULong>(self + 1);
  // The kNotListed test is needed: -1 plus 1 is 0, which would send the call to the first port.
  // The last port has no next one and ends the chain with RTC_OK.
  if (self == kNotListed || next >= profile.ports.length()) return RTC_OK;
  if (CORBA::is_nil(profile.ports[next])) {
    RTC_ERROR(("connector %s: the next port is nil", profile.connector_id.in()));
    return BAD_PARAMETER;
  }
  try {
    return bounded(profile.ports[next])->notify_connect(profile);
  } catch (const CORBA::Exception& e) {
    RTC_ERROR(("connector %s: the next port is unreachable: %s", profile.connector_id.in(),
               RTC::detail::describe(e).c_str()));
    return BAD_PARAMETER;
  }
}

void PortBase::storeConnector(const ConnectorProfile& profile) {
  std::lock_guard<std::mutex> lock(m_mutex);
  ConnectorProfileList& list = m_profile.connector_profiles;
  const CORBA::Long index = findProfile(list, profile.connector_id.in());
  // A repeated notify_connect with the same id replaces the entry, which keeps ids unique.
  if (index != kNotListed) {
    list[static_cast<CORBA::ULong>(index)] = profile;
    return;
  }
  const CORBA::ULong length = list.length();
  list.length(length + 1);
  list[length] = profile;
}

ReturnCode_t PortBase::disconnect(const char* connector_id) {
  ConnectorProfile profile;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const CORBA::Long index = findProfile(m_profile.connector_profiles, connector_id);
    if (index == kNotListed) return BAD_PARAMETER;
    // Copied so that the lock can be released: the chain normally reaches this port too, and its
    // notify_disconnect takes the same mutex.
    profile = m_profile.connector_profiles[static_cast<CORBA::ULong>(index)];
  }
  ReturnCode_t result = RTC_ERROR;
  bool answered = false;
  // The first port that answers, with whatever code, carries the chain on, so the loop stops
  // there. If none answers, the result stays RTC_ERROR.
  for (CORBA::ULong i = 0; i < profile.ports.length() && !answered; ++i) {
    if (CORBA::is_nil(profile.ports[i])) continue;
    try {
      result = bounded(profile.ports[i])->notify_disconnect(connector_id);
      answered = true;
    } catch (const CORBA::Exception& e) {
      RTC_WARN(("disconnect %s: port %u of the connector is unreachable: %s", connector_id,
                static_cast<unsigned>(i), RTC::detail::describe(e).c_str()));
    }
  }
  // The chain may not have reached this port (a peer that forgot the id,
  // or this servant is no longer reachable): release it here then.
  if (holdsConnector(connector_id)) notify_disconnect(connector_id);
  return result;
}

ReturnCode_t PortBase::notify_disconnect(const char* connector_id) {
  ConnectorProfile profile;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const CORBA::Long index = findProfile(m_profile.connector_profiles, connector_id);
    if (index == kNotListed) return BAD_PARAMETER;
    profile = m_profile.connector_profiles[static_cast<CORBA::ULong>(index)];
  }
  // Later ports are told first, while the entry is still listed and without the lock.
  const ReturnCode_t result = disconnectNext(profile);
  bool erased = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Looked up again, because the list may have changed during the remote call: another thread
    // may have erased this entry, or erased entry 0 and moved it from index 2 to 1.
    const CORBA::Long index = findProfile(m_profile.connector_profiles, connector_id);
    if (index != kNotListed) {
      eraseAt(m_profile.connector_profiles, static_cast<CORBA::ULong>(index));
      erased = true;
    }
  }
  // Only the call that erased the profile releases the connector.
  if (erased) unsubscribeInterfaces(profile);
  return result;
}

ReturnCode_t PortBase::disconnectNext(const ConnectorProfile& profile) {
  ConnectorProfile copy(profile);
  const CORBA::Long self = indexOf(copy.ports, getPortRef());
  if (self == kNotListed) return RTC_OK;
  bool anyLater = false;
  // An unreachable port is skipped and the one behind it continues the chain: at A in A, B, C with
  // B dead, C is called. RTC_ERROR means that there were later ports and none answered.
  for (CORBA::ULong i = static_cast<CORBA::ULong>(self) + 1; i < copy.ports.length(); ++i) {
    if (CORBA::is_nil(copy.ports[i])) continue;
    anyLater = true;
    try {
      return bounded(copy.ports[i])->notify_disconnect(profile.connector_id.in());
    } catch (const CORBA::Exception& e) {
      RTC_WARN(("disconnect %s: port %u of the connector is unreachable: %s",
                profile.connector_id.in(), static_cast<unsigned>(i),
                RTC::detail::describe(e).c_str()));
    }
  }
  return anyLater ? RTC_ERROR : RTC_OK;
}

ReturnCode_t PortBase::disconnect_all() {
  // The ids are collected first, since disconnect takes the lock itself and shrinks the list.
  std::vector<std::string> ids;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (CORBA::ULong i = 0; i < m_profile.connector_profiles.length(); ++i) {
      ids.emplace_back(m_profile.connector_profiles[i].connector_id.in());
    }
  }
  ReturnCode_t result = RTC_OK;
  for (const std::string& id : ids) {
    const ReturnCode_t r = disconnect(id.c_str());
    // A failure does not stop the loop; every connector is tried and the last failure is reported.
    if (r != RTC_OK) result = r;
  }
  return result;
}

void PortBase::setProperty(const char* key, const char* value) {
  std::lock_guard<std::mutex> lock(m_mutex);
  ports::setStringValue(m_profile.properties, key, value);
}

void PortBase::adoptOptions(const coil::Properties& prop) {
  m_options = prop;
  for (const std::string& key : prop.propertyNames()) {
    // These keys stay in m_options but are not published as profile properties. The prefix
    // "dataport." has 9 characters, and compare simply finds a shorter key unequal.
    if (key == "port.port_type" || key.compare(0, 9, "dataport.") == 0) continue;
    setProperty(key.c_str(), prop.getProperty(key).c_str());
  }
}

void PortBase::addInterface(const PortInterfaceProfile& iface) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Appends without looking for an interface of the same name; lengthening the sequence keeps the
  // earlier entries.
  const CORBA::ULong length = m_profile.interfaces.length();
  m_profile.interfaces.length(length + 1);
  m_profile.interfaces[length] = iface;
}

}  // namespace RTC
