// The manager's state, shared by the files that implement RTC::Manager:
// start-up, component creation, deferred deletion, the manager object and
// the shutdown sequence.
#ifndef RTM_SRC_CORE_MANAGERIMPL_H
#define RTM_SRC_CORE_MANAGERIMPL_H

#include <rtm/Manager.h>
#include <rtm/RTObject.h>
#include <rtm/SystemLogger.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "NamingManager.h"
#include "ShutdownSignal.h"

namespace RTC {

// Each call on a name server; a dead or hung one must not stall the manager.
constexpr unsigned long kNamingCallTimeoutMs = 3000;

struct Manager::Impl {
  typedef std::chrono::steady_clock Clock;

  struct Instance {
    RTObject_impl* comp;
    FactoryBase* factory;
    std::vector<std::string> names;
  };
  struct Deletion {
    RTObject_impl* comp;
    FactoryBase* factory;
    Clock::time_point deadline;
  };

  // How long a finished component may stay busy (a call still running on it)
  // before it is given up and left in memory.
  static constexpr std::chrono::milliseconds kDeletionBound{3000};

  void start(Manager* self, const std::string& program, coil::Properties configuration);
  void run();
  void shutdownSequence();
  void collectDeletions();
  void scheduleDeletion(RTObject_impl* comp, FactoryBase* factory);
  coil::Properties componentProperties(const coil::Properties& profile,
                                       const coil::Properties& settings,
                                       const std::string& instanceName);
  void applyComponentConfig(coil::Properties& prop, const std::string& nodeKey);
  std::string reserveInstanceName(const coil::Properties& profile,
                                  const coil::Properties& settings);
  void activateAtStartup(const std::string& instanceName);
  void connectAtStartup(const std::string& entry);
  // A local port "<instance>.<port>" or one named by an rtcname:// address.
  PortService_ptr portAtStartup(const std::string& name, std::string& error);
  void startManagerServant();
  void stopManagerServant();

  Manager* manager = nullptr;
  Logger rtclog{"manager"};
  coil::Properties config;
  CORBA::ORB_var orb;
  PortableServer::POA_var poa;
  PortableServer::POAManager_var poaManager;
  core::ShutdownSignal signal;
  std::unique_ptr<core::NamingManager> naming;
  ModuleInitProc initProc = nullptr;

  std::mutex mutex;  // guards factories, instances, reserved, deletions, stuck
  std::vector<std::unique_ptr<FactoryBase>> factories;
  std::vector<Instance> instances;
  std::set<std::string> reserved;  // instance names of components being created
  std::vector<Deletion> deletions;
  bool stuck = false;       // a component could not be stopped or deleted
  bool activating = false;  // activateManager() is running
  std::condition_variable activated;

  PortableServer::POA_var insPoa;  // where the manager object has the key "manager"
  PortableServer::ObjectId_var managerServantId;
  bool managerServantActive = false;
  std::vector<std::string> managerNames;

  std::thread managerThread;
  std::thread orbThread;
  std::mutex doneMutex;
  std::condition_variable doneCondition;
  bool shutdownDone = false;
  bool torndown = false;
};

}  // namespace RTC

#endif  // RTM_SRC_CORE_MANAGERIMPL_H
