// Port registration of RTObject_impl: the seam to the ports.
#include <algorithm>
#include <string>

#include "RTObjectImpl.h"
#include "common/ExceptionText.h"
#include "ports/DataTypeName.h"
#include "rtm/Manager.h"
#include "rtm/RTObject.h"

namespace RTC {
namespace {

// The properties a port is initialised with: the named node of the
// component's properties merged over the node shared by its kind.
coil::Properties portProperties(const coil::Properties& component, const std::string& shared,
                                const std::string& own) {
  coil::Properties result;
  // The shared node goes in first, so a key present in both nodes ends with the port's own value.
  // A missing node adds nothing.
  if (const coil::Properties* node = component.findNode(shared)) result << *node;
  if (const coil::Properties* node = component.findNode(own)) result << *node;
  return result;
}

// A data port's properties with the manager's data type style, which holds
// for every data port of the process.
coil::Properties dataPortProperties(const coil::Properties& component, const std::string& shared,
                                    const std::string& own, Manager* manager) {
  coil::Properties result = portProperties(component, shared, own);
  if (manager != nullptr) {
    const std::string& style = manager->getConfig().getProperty(ports::kDataTypeStyleKey);
    // Set after both nodes are merged, so the manager's style replaces one given for the port; an
    // empty style leaves the merged value alone.
    if (!style.empty()) result.setProperty(ports::kDataTypeStyleKey, style);
  }
  return result;
}

// A name that already has a dot counts as qualified: with instance "arm0", "in" becomes "arm0.in"
// and "arm0.in" stays as it is.
std::string qualifiedName(const std::string& instanceName, const std::string& portName) {
  return portName.find('.') != std::string::npos ? portName : instanceName + "." + portName;
}

template <class List, class Item>
void eraseItem(List& list, Item item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// The duplicate check and the insertion share one lock, so two threads adding ports of the same
// name cannot both succeed. A port given only by reference skips the check here, as it has no
// local object to compare. The entry holds its own duplicate of ref.
bool RTObject_impl::appendPort(PortBase* local, PortService_ptr ref) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  if (local != nullptr) {
    const std::string name(local->getName());
    for (const Impl::PortEntry& entry : m_impl->ports) {
      if (entry.local == local || (entry.local != nullptr && name == entry.local->getName()))
        return false;
    }
  }
  m_impl->ports.push_back(Impl::PortEntry{local, PortService::_duplicate(ref)});
  return true;
}

// Registers in a fixed order: read the settings, refuse a known name, set the owner, initialise,
// append, and only then list the port by kind. A port that appendPort refuses therefore never
// enters list. A null name is treated as empty.
template <class DataPort>
bool RTObject_impl::addDataPort(const char* name, DataPort& port, const std::string& kind,
                                std::vector<DataPort*>& list) {
  const std::string portName(name ? name : "");
  coil::Properties prop;
  std::string instance;
  {
    // The settings are copied out under the lock because it guards m_properties. It must be
    // released before hasPort and appendPort, which lock the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    instance = m_properties.getProperty("instance_name");
    // For kind "inport" and name "in" the nodes are "port.inport.dataport" and "port.inport.in",
    // the latter taking precedence.
    prop = dataPortProperties(m_properties, "port." + kind + ".dataport",
                              "port." + kind + "." + portName, m_pManager);
  }
  // Tested before the port is touched, so a duplicate found here keeps its owner and settings.
  // appendPort tests again, since another thread may register the name in between.
  if (hasPort(qualifiedName(instance, portName))) return false;
  port.setOwner(getObjRef(), instance.c_str());
  port.init(prop);
  if (!appendPort(&port, port.getPortRef())) return false;
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  list.push_back(&port);
  return true;
}

bool RTObject_impl::addInPort(const char* name, InPortBase& inport) {
  return addDataPort(name, inport, "inport", m_impl->inports);
}

bool RTObject_impl::addOutPort(const char* name, OutPortBase& outport) {
  return addDataPort(name, outport, "outport", m_impl->outports);
}

// The name comes from the port itself and is read before setOwner. A port "svc" is configured from
// "port.corba" and then "port.corbaport.svc"; the manager's data type style is not applied.
bool RTObject_impl::addPort(CorbaPort& port) {
  const std::string portName(port.getName());
  coil::Properties prop;
  std::string instance;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    instance = m_properties.getProperty("instance_name");
    prop = portProperties(m_properties, "port.corba", "port.corbaport." + portName);
  }
  if (hasPort(qualifiedName(instance, portName))) return false;
  port.setOwner(getObjRef(), instance.c_str());
  port.init(prop);
  return appendPort(&port, port.getPortRef());
}

// A port passed as a plain PortBase gets an owner but no properties and no init call.
bool RTObject_impl::addPort(PortBase& port) {
  std::string instance;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    instance = m_properties.getProperty("instance_name");
  }
  if (hasPort(qualifiedName(instance, port.getName()))) return false;
  port.setOwner(getObjRef(), instance.c_str());
  return appendPort(&port, port.getPortRef());
}

bool RTObject_impl::addPort(PortService_ptr port) {
  if (CORBA::is_nil(port)) return false;
  // References are compared on a snapshot, so the mutex is free while the ORB is asked.
  for (const Impl::PortEntry& entry : m_impl->portSnapshot()) {
    if (entry.ref->_is_equivalent(port)) return false;
  }
  return appendPort(nullptr, port);
}

void RTObject_impl::registerPort(PortBase& port) { addPort(port); }
void RTObject_impl::registerPort(PortService_ptr port) { addPort(port); }
// The parameter type selects the CorbaPort overload, which also initialises the port; through
// PortBase& that step would be skipped.
void RTObject_impl::registerPort(CorbaPort& port) { addPort(port); }
void RTObject_impl::registerInPort(const char* name, InPortBase& inport) {
  addInPort(name, inport);
}
void RTObject_impl::registerOutPort(const char* name, OutPortBase& outport) {
  addOutPort(name, outport);
}

bool RTObject_impl::removeInPort(InPortBase& port) {
  // The cast selects the PortBase overload, which unregisters and shuts down the port. The list by
  // kind is changed only if that found the port.
  if (!removePort(static_cast<PortBase&>(port))) return false;
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  eraseItem(m_impl->inports, &port);
  return true;
}

bool RTObject_impl::removeOutPort(OutPortBase& port) {
  if (!removePort(static_cast<PortBase&>(port))) return false;
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  eraseItem(m_impl->outports, &port);
  return true;
}

// Without the cast this overload would call itself without end.
bool RTObject_impl::removePort(CorbaPort& port) { return removePort(static_cast<PortBase&>(port)); }

// The entry is erased under the lock before the shutdown, so of two threads removing the same port
// only one finds it and shuts it down; the other gets false.
bool RTObject_impl::removePort(PortBase& port) {
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto it = std::find_if(m_impl->ports.begin(), m_impl->ports.end(),
                           [&](const Impl::PortEntry& entry) { return entry.local == &port; });
    if (it == m_impl->ports.end()) return false;
    m_impl->ports.erase(it);
  }
  // The shutdown runs with the mutex released. A failure is only logged, because the port is
  // already unregistered and the result stays true.
  try {
    port.shutdownPort();
  } catch (...) {
    RTC_WARN(("shutting down port %s failed: %s", port.getName(),
              detail::describeCurrentException().c_str()));
  }
  return true;
}

bool RTObject_impl::removePort(PortService_ptr port) {
  if (CORBA::is_nil(port)) return false;
  PortBase* local = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto it =
        std::find_if(m_impl->ports.begin(), m_impl->ports.end(),
                     [&](const Impl::PortEntry& entry) { return entry.ref->_is_equivalent(port); });
    if (it == m_impl->ports.end()) return false;
    local = it->local;
    // An entry without a local object has nothing to shut down, so erasing it completes the
    // removal.
    if (local == nullptr) {
      m_impl->ports.erase(it);
      return true;
    }
  }
  // Called after the lock's block has ended, as this overload locks again. It looks the port up
  // anew and returns false if another thread removed it meanwhile.
  return removePort(*local);
}

const std::vector<InPortBase*>& RTObject_impl::getInPorts() const { return m_impl->inports; }

const std::vector<OutPortBase*>& RTObject_impl::getOutPorts() const { return m_impl->outports; }

// Expects the full name, such as "arm0.in". Ports given only by reference are not compared, so
// they never match.
bool RTObject_impl::hasPort(const std::string& qualified) {
  for (PortBase* port : m_impl->localPorts()) {
    if (qualified == port->getName()) return true;
  }
  return false;
}

}  // namespace RTC
