// The private state of RTC::RTObject_impl, shared by its source files.
#ifndef RTM_SRC_CORE_RTOBJECTIMPL_H
#define RTM_SRC_CORE_RTOBJECTIMPL_H

#include <rtm/RTObject.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "ExecutionContextServant.h"

namespace RTC {

struct RTObject_impl::Impl {
  struct PortEntry {
    PortBase* local;  // null for a port given only by reference
    PortService_var ref;
  };

  // How long exit() waits for the execution context's thread to leave a
  // callback before it gives up on it.
  static constexpr std::chrono::milliseconds kFinishBound{2000};

  explicit Impl(PortableServer::POA_ptr servantPoa)
      : poa(PortableServer::POA::_duplicate(servantPoa)) {}

  std::vector<PortEntry> portSnapshot() {
    std::lock_guard<std::mutex> lock(mutex);
    return ports;
  }
  std::vector<PortBase*> localPorts() {
    std::vector<PortBase*> result;
    for (const PortEntry& entry : portSnapshot()) {
      if (entry.local != nullptr) result.push_back(entry.local);
    }
    return result;
  }

  PortableServer::POA_var poa;
  // Guards everything below and the component's m_properties; never held
  // across a callback or a remote call.
  std::mutex mutex;
  RTObject_var objref;
  PortableServer::ObjectId_var servantId;
  bool servantActive = false;
  SDOPackage::Configuration_var configRef;
  PortableServer::ObjectId_var configId;
  bool configActive = false;

  std::vector<PortEntry> ports;
  std::vector<InPortBase*> inports;
  std::vector<OutPortBase*> outports;

  std::vector<core::ExecutionContextObject> owned;
  std::vector<ExecutionContextService_var> participating;  // nil marks a free slot
  // Participating contexts getExecutionContext() lent out: kept for the
  // component's lifetime, as a detach may come at any time. Only what was
  // lent is kept, once each: keeping every detached context instead would let
  // a peer that attaches and detaches in a loop grow this without end.
  std::vector<ExecutionContext_var> lent;

  bool created = false;
  bool exiting = false;
  bool shutDown = false;
  bool stuck = false;  // a callback outlived exit()'s wait
};

}  // namespace RTC

#endif  // RTM_SRC_CORE_RTOBJECTIMPL_H
