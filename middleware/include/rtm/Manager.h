// The process-wide manager: command line and configuration, logger, ORB and
// POA, component factories and instances, naming-service registration and
// the orderly shutdown on SIGINT/SIGTERM, terminate() or the exit of the
// last component.
#ifndef RTM_MANAGER_H
#define RTM_MANAGER_H

#include <rtm/Factory.h>
#include <rtm/RTC.h>

#include <memory>
#include <string>
#include <vector>

namespace RTC {

class RTObject_impl;
typedef RTObject_impl RtcBase;
class Manager;
typedef void (*ModuleInitProc)(Manager* manager);

class Manager {
 public:
  // The first call reads the command line (-f file, -o "key: value", -p
  // port, -a, -d, -i; see the README), the configuration file, starts the
  // logger, the ORB and the POA, and installs the SIGINT/SIGTERM handlers.
  // A bad command line or an unreadable configuration file ends the process
  // with one error line and status 1. Later calls return the same manager
  // and ignore their arguments. Thread-safe.
  static Manager* init(int argc, char** argv);
  // The manager; init(0, nullptr) when there is none yet.
  static Manager& instance();

  // Asks the manager, if there is one, for the shutdown; returns at once.
  // Async-signal-safe. Static as in OpenRTM-aist 2.x, so that both
  // RTC::Manager::terminate() and the 1.x form manager->terminate() compile.
  static void terminate();
  // The shutdown sequence itself: components exit, names are unbound, the
  // ORB stops. runManager() returns afterwards.
  void shutdown();
  // Waits until the shutdown has completed.
  void join();

  coil::Properties& getConfig();
  void setModuleInitProc(ModuleInitProc proc);
  // Activates the POA manager, loads manager.modules.preload, calls the
  // module-init procedure, creates manager.components.precreate, connects
  // manager.components.preconnect and activates
  // manager.components.preactivation. False when the POA manager cannot be
  // activated.
  bool activateManager();
  // false: runs the ORB in the calling thread until the shutdown has
  // completed. true: runs it in a new thread and returns at once.
  void runManager(bool no_block = false);

  // Loads a shared module and calls its init function (by default the
  // module's base name followed by "Init").
  ReturnCode_t load(const std::string& fname, const std::string& initfunc);

  // False when a factory with the same implementation_id (and vendor,
  // category, version, language where given) exists.
  bool registerFactory(coil::Properties& profile, RtcNewFunc new_func, RtcDeleteFunc delete_func);
  std::vector<coil::Properties> getFactoryProfiles();
  // comp_args: an implementation_id, or RTC:vendor:category:id:version (or
  // RTC:vendor:category:id:language:version), optionally followed by
  // ?key=value&key=value (instance_name, exec_cxt.periodic.rate, ...). Null
  // for an unknown factory, a failed constructor or an onInitialize result
  // other than RTC_OK.
  RTObject_impl* createComponent(const char* comp_args);
  // Unbinds the component's names and deletes it through its factory.
  void deleteComponent(RTObject_impl* comp);
  void deleteComponent(const char* instance_name);
  RTObject_impl* getComponent(const char* instance_name);
  std::vector<RTObject_impl*> getComponents();

  // Called by a component whose exit() has finished: its names are unbound
  // and it is deleted once idle; the last one ends the process when
  // manager.shutdown_on_nortcs is YES.
  void notifyExited(RTObject_impl* comp);

  // New references.
  CORBA::ORB_ptr getORB();
  PortableServer::POA_ptr getPOA();
  PortableServer::POAManager_ptr getPOAManager();
  // Borrowed.
  CORBA::ORB_ptr theORB();
  PortableServer::POA_ptr thePOA();
  PortableServer::POAManager_ptr thePOAManager();

  ~Manager();

 protected:
  Manager();
  Manager(const Manager&);
  Manager& operator=(const Manager&);

 private:
  bool activateOnce();

  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace RTC

#endif  // RTM_MANAGER_H
