// Deferred deletion: a component that has exited is destroyed by the
// manager's thread once no call is running on it.
#include <mutex>

#include "ManagerConfig.h"
#include "ManagerImpl.h"
#include "rtm/Manager.h"

namespace RTC {

// Works in two phases: entries are picked and erased under the mutex, then destroyed with it
// released, so that a slow destructor does not hold up other users of the manager's state.
void Manager::Impl::collectDeletions() {
  std::vector<Deletion> ready;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = deletions.begin(); it != deletions.end();) {
      // An entry still busy within its deadline stays queued for the next pass. The other two
      // conditions take it out even when it cannot be destroyed.
      if (it->comp->isIdle() || !it->comp->isSafeToDelete() || Clock::now() >= it->deadline) {
        ready.push_back(*it);
        it = deletions.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const Deletion& deletion : ready) {
    // Checked again because an entry may have been picked as unsafe or overdue. One still busy
    // 3000 ms after scheduling fails here and, being off the queue, is not tried again.
    if (deletion.comp->isSafeToDelete() && deletion.comp->isIdle()) {
      deletion.factory->destroy(deletion.comp);
      continue;
    }
    RTC_ERROR(("a finished component is still in use; it is left in memory"));
    std::lock_guard<std::mutex> lock(mutex);
    // Makes shutdownSequence() end the process instead of waiting for the ORB.
    stuck = true;
  }
}

void Manager::Impl::scheduleDeletion(RTObject_impl* comp, FactoryBase* factory) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    deletions.push_back(Deletion{comp, factory, Clock::now() + kDeletionBound});
  }
  signal.requestWork();
}

void Manager::notifyExited(RTObject_impl* comp) {
  Impl::Instance instance{nullptr, nullptr, {}};
  bool last = false;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    for (auto it = m_impl->instances.begin(); it != m_impl->instances.end(); ++it) {
      if (it->comp == comp) {
        instance = *it;
        m_impl->instances.erase(it);
        break;
      }
    }
    // Taken under the same lock as the erase. Names in reserved count too: a component still being
    // created keeps the manager up.
    last = m_impl->instances.empty() && m_impl->reserved.empty();
  }
  // A component no longer listed was handled before; returning here keeps it from being scheduled
  // twice.
  if (instance.comp == nullptr) return;
  // The mutex is already released, as these calls may wait on a name server. Names go before the
  // component is queued for destruction.
  for (const std::string& name : instance.names) m_impl->naming->unbindObject(name);
  m_impl->scheduleDeletion(comp, instance.factory);
  const coil::Properties& config = m_impl->config;
  // manager.shutdown_nortcs wins whenever its node exists; the other key is read only without it.
  const std::string onNoRtcs = config.findNode("manager.shutdown_nortcs") != nullptr
                                   ? config.getProperty("manager.shutdown_nortcs")
                                   : config.getProperty("manager.shutdown_on_nortcs");
  if (last && core::isYes(onNoRtcs) && !core::isYes(config.getProperty("manager.is_master")))
    terminate();
}

void Manager::deleteComponent(RTObject_impl* comp) {
  if (comp != nullptr) comp->exit();
}

void Manager::deleteComponent(const char* instance_name) {
  deleteComponent(getComponent(instance_name));
}

}  // namespace RTC
