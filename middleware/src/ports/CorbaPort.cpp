/*
 * Connects the service interfaces of a port: it offers registered servants by IOR and hands the
 * providers of peers to registered consumers. A servant gets its IOR at registration but answers
 * only between activation and deactivation. Subscribing resolves the providers, records them as
 * bindings in connection order and installs the last one in the consumer concerned; unsubscribing
 * removes bindings and falls back to the newest one left. One mutex guards the provider, consumer
 * and binding lists, and it is released before calls into a consumer, which may go to a remote
 * peer.
 */
#include "rtm/CorbaPort.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "coil/stringutil.h"
#include "common/ExceptionText.h"
#include "common/Orb.h"
#include "ports/PortProperties.h"
#include "ports/Servant.h"
#include "rtm/NVUtil.h"

namespace RTC {
namespace {

bool strictConnection(const ConnectorProfile& profile, const coil::Properties& portProps) {
  // The profile's own setting wins over the port option; a value other than strict, or none, means
  // a lenient connection.
  std::string strictness = NVUtil::toString(profile.properties, "port.connection.strictness");
  if (strictness.empty()) strictness = portProps.getProperty("connection.strictness");
  coil::normalize(strictness);
  return strictness == "strict";
}

// The IOR text for a required interface: the new-form key names the
// provider's key; the old form "port.<type>.<instance>" holds the IOR.
std::string providerIor(const ConnectorProfile& profile, const std::string& requiredKey,
                        const std::string& oldKey) {
  const std::string named = NVUtil::toString(profile.properties, requiredKey.c_str());
  if (named.compare(0, 4, "IOR:") == 0) return named;
  if (!named.empty()) {
    // The value is taken as the name of another property in the same profile; when that one is
    // empty, the old key decides.
    const std::string ior = NVUtil::toString(profile.properties, named.c_str());
    if (!ior.empty()) return ior;
  }
  return NVUtil::toString(profile.properties, oldKey.c_str());
}

}  // namespace

CorbaPort::CorbaPort(const char* name) : PortBase(name) {
  setProperty("port.port_type", "CorbaPort");
}

// Called here and not left to the base destructor, which runs once this class's members and
// overrides are gone.
CorbaPort::~CorbaPort() { shutdownPort(); }

void CorbaPort::init(coil::Properties& prop) { adoptOptions(prop); }

bool CorbaPort::registerProvider(const char* instance_name, const char* type_name,
                                 PortableServer::RefCountServantBase& provider) {
  {
    std::lock_guard<std::mutex> lock(m_interfacesMutex);
    for (const Provider& p : m_providers) {
      if (p.instanceName == instance_name) return false;
    }
    // Read before activation, because the POA adds references of its own; isIdle() later compares
    // against this count.
    const CORBA::ULong idleRefCount = provider._refcount_value();
    // A brief activation yields the object id and the IOR; activateInterfaces() later reuses the
    // id, which is what keeps the IOR the same.
    ports::ActiveServant active;
    std::string why;
    if (!ports::activateServant(&provider, active, why)) {
      RTC_ERROR(("provider %s cannot be registered: %s", instance_name, why.c_str()));
      return false;
    }
    Provider entry{instance_name, type_name, ports::iorOf(active.ref), &provider, active.id._retn(),
                   idleRefCount,  false};
    // Reachable only while the owner is active; the IOR stays the same.
    ports::deactivateOwnedServant(provider, entry.id.in(), idleRefCount, rtclog);
    m_providers.push_back(std::move(entry));
  }
  PortInterfaceProfile iface;
  iface.instance_name = CORBA::string_dup(instance_name);
  iface.type_name = CORBA::string_dup(type_name);
  iface.polarity = PROVIDED;
  addInterface(iface);
  return true;
}

bool CorbaPort::registerConsumer(const char* instance_name, const char* type_name,
                                 CorbaConsumerBase& consumer) {
  {
    std::lock_guard<std::mutex> lock(m_interfacesMutex);
    for (const Consumer& c : m_consumers) {
      if (c.instanceName == instance_name) return false;
    }
    m_consumers.push_back(Consumer{instance_name, type_name, &consumer, 0});
  }
  PortInterfaceProfile iface;
  iface.instance_name = CORBA::string_dup(instance_name);
  iface.type_name = CORBA::string_dup(type_name);
  iface.polarity = REQUIRED;
  addInterface(iface);
  return true;
}

void CorbaPort::activateInterfaces() {
  PortableServer::POA_ptr poa = detail::poa();
  if (CORBA::is_nil(poa)) return;
  std::lock_guard<std::mutex> lock(m_interfacesMutex);
  for (Provider& p : m_providers) {
    if (p.active) continue;
    // A provider that fails here stays inactive and is tried again on the next call; the others
    // still get their turn.
    try {
      poa->activate_object_with_id(p.id.in(), p.servant);
      p.active = true;
    } catch (const CORBA::Exception& e) {
      RTC_ERROR(("provider %s cannot be activated: %s", p.instanceName.c_str(),
                 RTC::detail::describe(e).c_str()));
    }
  }
}

void CorbaPort::deactivateInterfaces() {
  std::lock_guard<std::mutex> lock(m_interfacesMutex);
  for (Provider& p : m_providers) {
    if (!p.active) continue;
    // The owner may destroy the servant right after; calls in progress end first.
    ports::deactivateOwnedServant(*p.servant, p.id.in(), p.idleRefCount, rtclog);
    p.active = false;
  }
}

bool CorbaPort::isIdle() {
  {
    std::lock_guard<std::mutex> lock(m_interfacesMutex);
    for (const Provider& p : m_providers) {
      // A count above the idle one means that something besides the owner still holds the servant,
      // such as the POA or a running call.
      if (p.servant->_refcount_value() > p.idleRefCount) return false;
    }
  }
  return PortBase::isIdle();
}

ReturnCode_t CorbaPort::publishInterfaces(ConnectorProfile& profile) {
  // For instance arm0, port svc, type Motor and interface main the keys are
  // arm0.port.svc.provided.Motor.main and, in the old form, port.Motor.main; both hold the same
  // IOR.
  const std::string prefix = instanceName() + ".port." + shortName() + ".provided.";
  std::lock_guard<std::mutex> lock(m_interfacesMutex);
  for (const Provider& p : m_providers) {
    const std::string name = p.typeName + "." + p.instanceName;
    ports::setStringValue(profile.properties, (prefix + name).c_str(), p.ior.c_str());
    ports::setStringValue(profile.properties, ("port." + name).c_str(), p.ior.c_str());
  }
  return RTC_OK;
}

ReturnCode_t CorbaPort::subscribeInterfaces(const ConnectorProfile& profile) {
  const std::string id = profile.connector_id.in();
  const bool strict = strictConnection(profile, options());
  const std::string prefix = instanceName() + ".port." + shortName() + ".required.";
  std::vector<Consumer> consumers;
  {
    std::lock_guard<std::mutex> lock(m_interfacesMutex);
    // The copy is worked on without the lock; its indexes still fit m_consumers afterwards, as the
    // code here only appends consumers.
    consumers = m_consumers;
  }
  // No lock from here: narrowing may ask the provider remotely.
  std::vector<Binding> accepted;
  for (std::size_t index = 0; index < consumers.size(); ++index) {
    const Consumer& c = consumers[index];
    const std::string name = c.typeName + "." + c.instanceName;
    const std::string ior = providerIor(profile, prefix + name, "port." + name);
    // This comes before the strict test, so an interface marked this way does not refuse a strict
    // connection.
    if (ior == "nil" || ior == "null") continue;  // explicitly no provider
    std::string why;
    if (ior.compare(0, 4, "IOR:") != 0) {
      why = ior.empty() ? "no provider in the connector" : "the provider's value is no IOR";
    } else {
      try {
        CORBA::Object_var obj = detail::orb()->string_to_object(ior.c_str());
        CORBA::Object_var typed = c.consumer->acceptableObject(obj);
        if (!CORBA::is_nil(typed)) {
          accepted.push_back(Binding{id, index, typed});
          continue;
        }
        why = "the provider is no " + c.typeName;
      } catch (const CORBA::Exception& e) {
        why = "the provider's IOR is unusable: " + RTC::detail::describe(e);
      }
    }
    if (strict) {
      RTC_ERROR(
          ("connector %s: required %s unresolved: %s", id.c_str(), name.c_str(), why.c_str()));
      return RTC_ERROR;  // nothing bound: the refused connector leaves every consumer as it was
    }
    RTC_WARN(
        ("connector %s: required %s left unconnected: %s", id.c_str(), name.c_str(), why.c_str()));
  }
  {
    std::lock_guard<std::mutex> lock(m_interfacesMutex);
    for (Binding& binding : accepted) {
      // Revision and binding change under one lock, so an installNewest() running on another
      // thread sees both or neither, and goes round again if it read the older state.
      ++m_consumers[binding.consumer].revision;
      m_bindings.push_back(binding);
    }
  }
  for (const Binding& binding : accepted) installNewest(binding.consumer);
  return RTC_OK;
}

void CorbaPort::unsubscribeInterfaces(const ConnectorProfile& profile) {
  const std::string id = profile.connector_id.in();
  std::vector<std::size_t> changed;
  {
    std::lock_guard<std::mutex> lock(m_interfacesMutex);
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
      if (it->connectorId != id) {
        ++it;
        continue;
      }
      const std::size_t consumer = it->consumer;
      // Only bindings after this one matter, and they must be looked at before the erase. With A
      // and then B bound to one consumer, removing A changes nothing, while removing B makes A the
      // newest again.
      const bool newest = std::none_of(std::next(it), m_bindings.end(),
                                       [&](const Binding& b) { return b.consumer == consumer; });
      it = m_bindings.erase(it);
      if (!newest) continue;  // the consumer holds a later connector's provider
      ++m_consumers[consumer].revision;
      changed.push_back(consumer);
    }
  }
  for (std::size_t consumer : changed) installNewest(consumer);
}

// Calls the consumer without the lock and then compares revisions: if a connect or disconnect
// changed the bindings meanwhile, say 4 was read and 5 is found, the installed object may be stale
// and the loop starts over from the new state.
void CorbaPort::installNewest(std::size_t index) {
  for (;;) {
    CorbaConsumerBase* consumer = nullptr;
    std::string name;
    unsigned long revision = 0;
    CORBA::Object_var object;
    {
      std::lock_guard<std::mutex> lock(m_interfacesMutex);
      consumer = m_consumers[index].consumer;
      name = m_consumers[index].instanceName;
      revision = m_consumers[index].revision;
      for (const Binding& b : m_bindings) {
        // No break: bindings are in connection order, so the last match is the newest.
        if (b.consumer == index) object = b.object;
      }
    }
    if (CORBA::is_nil(object.in())) {
      consumer->releaseObject();
    } else if (!consumer->setObject(object.in())) {
      RTC_WARN(("required %s: the remaining provider no longer answers; left unconnected",
                name.c_str()));
    }
    std::lock_guard<std::mutex> lock(m_interfacesMutex);
    if (m_consumers[index].revision == revision) return;
  }
}

}  // namespace RTC
