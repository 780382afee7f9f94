#include "rtm/Manager.h"

#include <coil/stringutil.h>
#include <rtm/CORBA_RTCUtil.h>
#include <rtm/NVUtil.h>
#include <rtm/RTObject.h>
#include <rtm/SystemLogger.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "ComponentArgs.h"
#include "ManagerConfig.h"
#include "ManagerServant.h"
#include "ModuleLoader.h"
#include "NamingManager.h"
#include "Preconnect.h"
#include "ShutdownSignal.h"
#include "common/ExceptionText.h"
#include "common/Orb.h"

namespace RTC {
namespace {

typedef std::chrono::steady_clock Clock;

// Each call on a name server; a dead or hung one must not stall the manager.
constexpr unsigned long kNamingCallTimeoutMs = 3000;
// How long a finished component may stay busy (a call still running on it)
// before it is given up and left in memory.
constexpr std::chrono::milliseconds kDeletionBound{3000};
constexpr std::chrono::milliseconds kManagerTick{100};
// How long a shutdown asked for during activateManager() waits for the
// start-up to finish, so that no component is created behind its back.
constexpr std::chrono::milliseconds kStartupBound{5000};
// How long a process that ends beside a blocked callback lets the calls in
// progress (the exit() that ended its last component) send their replies.
constexpr std::chrono::milliseconds kLastRepliesBound{1000};

[[noreturn]] void fail(const std::string& program, const std::string& message) {
  std::cerr << program << ": " << message << std::endl;
  std::exit(EXIT_FAILURE);
}

std::string programName(int argc, char** argv) {
  if (argc < 1 || argv == nullptr || argv[0] == nullptr) return "rtm";
  const std::string path(argv[0]);
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::mutex& instanceMutex() {
  static std::mutex mutex;
  return mutex;
}

// The manager lives until the process ends: ORB threads and component
// threads may still reach it during static destruction.
Manager*& instanceSlot() {
  static Manager* manager = nullptr;
  return manager;
}

double seconds(const coil::Properties& config, const char* key, double fallback) {
  double value = fallback;
  if (!coil::stringTo(value, config.getProperty(key).c_str()) || !(value > 0.0)) return fallback;
  return value;
}

// orb->shutdown(true) on a thread of its own, waited for at most bound: it
// returns once every call in progress has sent its reply, which a call held
// up by a blocked callback never does.
void finishCallsInProgress(CORBA::ORB_ptr orb, std::chrono::milliseconds bound) {
  struct Done {
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
  };
  auto done = std::make_shared<Done>();
  CORBA::ORB_var held = CORBA::ORB::_duplicate(orb);
  std::thread([done, held] {
    try {
      held->shutdown(true);
    } catch (...) {
      // The ORB is going anyway; the process ends after the bound.
    }
    std::lock_guard<std::mutex> lock(done->mutex);
    done->done = true;
    done->condition.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(done->mutex);
  done->condition.wait_for(lock, bound, [&] { return done->done; });
}

}  // namespace

struct Manager::Impl {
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

void Manager::Impl::start(Manager* self, const std::string& program,
                          coil::Properties configuration) {
  manager = self;
  config = std::move(configuration);
  core::configureLogger(config);

  std::vector<std::string> storage{program};
  for (const std::string& arg : core::orbArguments(config)) storage.push_back(arg);
  std::vector<char*> argv;
  for (std::string& arg : storage) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  int argc = static_cast<int>(storage.size());
  try {
    orb = CORBA::ORB_init(argc, argv.data());
    CORBA::Object_var object = orb->resolve_initial_references("RootPOA");
    poa = PortableServer::POA::_narrow(object);
    poaManager = poa->the_POAManager();
  } catch (...) {
    fail(program, "ORB initialisation failed (corba.args \"" + config.getProperty("corba.args") +
                      "\", corba.endpoints \"" + config.getProperty("corba.endpoints") +
                      "\"): " + detail::describeCurrentException());
  }
  for (int i = 1; i < argc; ++i)
    RTC_WARN(("corba.args: \"%s\" is not an ORB option; ignored", argv[i]));
  detail::setOrb(orb, poa);

  naming = std::make_unique<core::NamingManager>(orb, config, kNamingCallTimeoutMs);
  signal.installHandlers();
  managerThread = std::thread([this] { run(); });
}

// The manager's own thread: deletes finished components, refreshes the
// names, and runs the shutdown when asked.
void Manager::Impl::run() {
  const bool refreshNames = core::isYes(config.getProperty("naming.update.enable"));
  const auto interval = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(seconds(config, "naming.update.interval", 10.0)));
  Clock::time_point nextRefresh = Clock::now() + interval;
  while (signal.wait(kManagerTick) != core::Wake::Terminate) {
    collectDeletions();
    if (refreshNames && Clock::now() >= nextRefresh) {
      naming->update();
      nextRefresh = Clock::now() + interval;
    }
  }
  shutdownSequence();
  std::lock_guard<std::mutex> lock(doneMutex);
  shutdownDone = true;
  doneCondition.notify_all();
}

void Manager::Impl::shutdownSequence() {
  signal.restoreHandlers();
  RTC_INFO(("shutting down"));
  std::vector<RTObject_impl*> running;
  {
    std::unique_lock<std::mutex> lock(mutex);
    if (!activated.wait_for(lock, kStartupBound, [this] { return !activating; })) {
      RTC_WARN(("the start-up is still running; shutting down anyway"));
    }
    for (const Instance& instance : instances) running.push_back(instance.comp);
  }
  for (RTObject_impl* comp : running) comp->exit();
  stopManagerServant();
  const Clock::time_point deadline = Clock::now() + kDeletionBound;
  for (;;) {
    collectDeletions();
    std::lock_guard<std::mutex> lock(mutex);
    if (deletions.empty()) break;
    if (Clock::now() >= deadline) {
      RTC_ERROR(("%zu component(s) still busy; leaving them in memory", deletions.size()));
      deletions.clear();
      stuck = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  bool blocked;
  {
    std::lock_guard<std::mutex> lock(mutex);
    blocked = stuck;
  }
  if (blocked) {
    // A callback that never returns keeps its thread inside the component;
    // stopping the ORB or returning from main would wait for it or pull the
    // component away under it. The names are unbound already.
    RTC_ERROR(("ending the process without waiting for a blocked callback"));
    finishCallsInProgress(orb, kLastRepliesBound);
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
  }
  try {
    orb->shutdown(false);
  } catch (...) {
    RTC_ERROR(("ORB shutdown failed: %s", detail::describeCurrentException().c_str()));
  }
}

void Manager::Impl::collectDeletions() {
  std::vector<Deletion> ready;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = deletions.begin(); it != deletions.end();) {
      if (it->comp->isIdle() || !it->comp->isSafeToDelete() || Clock::now() >= it->deadline) {
        ready.push_back(*it);
        it = deletions.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const Deletion& deletion : ready) {
    if (deletion.comp->isSafeToDelete() && deletion.comp->isIdle()) {
      deletion.factory->destroy(deletion.comp);
      continue;
    }
    RTC_ERROR(("a finished component is still in use; it is left in memory"));
    std::lock_guard<std::mutex> lock(mutex);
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

// A component config file is optional: a missing one is reported and the
// component is created without it.
void Manager::Impl::applyComponentConfig(coil::Properties& prop, const std::string& nodeKey) {
  const coil::Properties* node = config.findNode(nodeKey);
  if (node == nullptr) return;
  const std::string file = node->getProperty("config_file");
  if (!file.empty()) {
    coil::Properties fromFile;
    std::string error;
    if (core::loadPropertiesFile(file, fromFile, error)) {
      prop << fromFile;
    } else {
      RTC_WARN(("%s.config_file: %s", nodeKey.c_str(), error.c_str()));
    }
  }
  for (const std::string& key : node->propertyNames()) {
    if (key != "config_file") prop.setProperty(key, node->getProperty(key));
  }
}

coil::Properties Manager::Impl::componentProperties(const coil::Properties& profile,
                                                    const coil::Properties& settings,
                                                    const std::string& instanceName) {
  coil::Properties prop(profile);
  // The manager's execution-context and naming settings, unless the
  // component's own properties say otherwise.
  for (const char* shared : {"exec_cxt", "naming"}) {
    const coil::Properties* node = config.findNode(shared);
    if (node == nullptr) continue;
    for (const std::string& key : node->propertyNames()) {
      const std::string full = std::string(shared) + "." + key;
      if (prop.getProperty(full).empty()) prop.setDefault(full, node->getProperty(key));
    }
  }
  const std::string category = prop.getProperty("category");
  applyComponentConfig(prop, category + "." + prop.getProperty("type_name"));
  applyComponentConfig(prop, category + "." + instanceName);
  prop << settings;
  prop.setProperty("instance_name", instanceName);
  return prop;
}

// process_unique numbering: the type name followed by the lowest number not
// used by a component of this process.
std::string Manager::Impl::reserveInstanceName(const coil::Properties& profile,
                                               const coil::Properties& settings) {
  std::lock_guard<std::mutex> lock(mutex);
  std::set<std::string> taken(reserved);
  for (const Instance& instance : instances) taken.insert(instance.comp->getInstanceName());
  std::string name = settings.getProperty("instance_name");
  if (!name.empty()) {
    if (taken.count(name) != 0) return std::string();
  } else {
    const std::string type = profile.getProperty("type_name");
    for (int number = 0;; ++number) {
      name = type + std::to_string(number);
      if (taken.count(name) == 0) break;
    }
  }
  reserved.insert(name);
  return name;
}

// The manager object answers at corbaloc::<host>:<port>/manager; a master
// is also bound in the name service under manager.naming_formats.
void Manager::Impl::startManagerServant() {
  if (!core::isYes(config.getProperty("manager.corba_servant"))) return;
  try {
    CORBA::Object_var object = orb->resolve_initial_references("omniINSPOA");
    insPoa = PortableServer::POA::_narrow(object);
    insPoa->the_POAManager()->activate();
    managerServantId = PortableServer::string_to_ObjectId("manager");
    auto* servant = new core::ManagerServant(*manager);  // owned by the POA from here on
    insPoa->activate_object_with_id(managerServantId, servant);
    servant->_remove_ref();
    managerServantActive = true;
  } catch (...) {
    RTC_ERROR(("the manager object could not be activated: %s",
               detail::describeCurrentException().c_str()));
    return;
  }
  if (!core::isYes(config.getProperty("manager.is_master"))) return;
  coil::Properties identity;
  identity.setProperty("instance_name", config.getProperty("manager.instance_name"));
  CORBA::Object_var ref = insPoa->id_to_reference(managerServantId);
  for (const std::string& format :
       coil::split(config.getProperty("manager.naming_formats"), ",", true)) {
    managerNames.push_back(core::formatName(format, identity, config));
    naming->bindObject(managerNames.back(), ref);
  }
}

void Manager::Impl::stopManagerServant() {
  for (const std::string& name : managerNames) naming->unbindObject(name);
  managerNames.clear();
  if (!managerServantActive) return;
  managerServantActive = false;
  try {
    insPoa->deactivate_object(managerServantId);
  } catch (...) {
    RTC_WARN(
        ("deactivating the manager object failed: %s", detail::describeCurrentException().c_str()));
  }
}

void Manager::Impl::connectAtStartup(const std::string& entry) {
  core::Preconnection connection;
  std::string error;
  if (!core::parsePreconnection(entry, connection, error)) {
    RTC_WARN(("manager.components.preconnect: %s", error.c_str()));
    return;
  }
  RTC::PortService_var ports[2];
  const std::string* names[2] = {&connection.from, &connection.to};
  for (int i = 0; i < 2; ++i) {
    RTObject_impl* comp = manager->getComponent(names[i]->substr(0, names[i]->find('.')).c_str());
    if (comp != nullptr) ports[i] = CORBA_RTCUtil::get_port_by_name(comp->getObjRef(), *names[i]);
    if (CORBA::is_nil(ports[i])) {
      RTC_WARN(("manager.components.preconnect: no port %s", names[i]->c_str()));
      return;
    }
  }
  coil::Properties& prop = connection.properties;
  if (prop.getProperty("dataport.data_type").empty()) {
    RTC::PortProfile_var profile = ports[0]->get_port_profile();
    prop.setProperty("dataport.data_type",
                     NVUtil::toString(profile->properties, "dataport.data_type"));
  }
  const ReturnCode_t result =
      CORBA_RTCUtil::connect(connection.from + "_" + connection.to, prop, ports[0], ports[1]);
  if (result != RTC_OK) {
    RTC_WARN(("manager.components.preconnect: connecting %s to %s gave %d", connection.from.c_str(),
              connection.to.c_str(), static_cast<int>(result)));
  }
}

void Manager::Impl::activateAtStartup(const std::string& instanceName) {
  RTObject_impl* comp = manager->getComponent(instanceName.c_str());
  if (comp == nullptr) {
    RTC_WARN(("manager.components.preactivation: no component \"%s\"", instanceName.c_str()));
    return;
  }
  ExecutionContext_ptr ec = comp->getExecutionContext(0);
  if (CORBA::is_nil(ec)) return;
  try {
    const ReturnCode_t result = ec->activate_component(comp->getObjRef());
    if (result != RTC_OK) {
      RTC_WARN(("manager.components.preactivation: activating %s gave %d", instanceName.c_str(),
                static_cast<int>(result)));
    }
  } catch (...) {
    RTC_WARN(("manager.components.preactivation: activating %s failed: %s", instanceName.c_str(),
              detail::describeCurrentException().c_str()));
  }
}

Manager::Manager() : m_impl(std::make_unique<Impl>()) {}

Manager::~Manager() {
  if (m_impl->managerThread.joinable()) m_impl->managerThread.detach();
  if (m_impl->orbThread.joinable()) m_impl->orbThread.detach();
}

Manager* Manager::init(int argc, char** argv) {
  std::lock_guard<std::mutex> lock(instanceMutex());
  if (instanceSlot() != nullptr) return instanceSlot();
  const std::string program = programName(argc, argv);
  core::CommandLine commandLine;
  std::string error;
  if (!core::parseCommandLine(argc, argv, commandLine, error)) fail(program, error);
  coil::Properties config;
  std::string usedFile;
  if (!core::loadConfig(commandLine, config, usedFile, error)) fail(program, error);
  std::unique_ptr<Manager> manager(new Manager);
  manager->m_impl->start(manager.get(), program, std::move(config));
  Logger rtclog("manager");
  if (!usedFile.empty()) RTC_INFO(("configuration read from %s", usedFile.c_str()));
  instanceSlot() = manager.release();
  return instanceSlot();
}

Manager& Manager::instance() {
  {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (instanceSlot() != nullptr) return *instanceSlot();
  }
  return *init(0, nullptr);
}

void Manager::terminate() { m_impl->signal.requestTermination(); }

void Manager::shutdown() {
  terminate();
  join();
}

void Manager::join() {
  {
    std::unique_lock<std::mutex> lock(m_impl->doneMutex);
    m_impl->doneCondition.wait(lock, [this] { return m_impl->shutdownDone; });
    if (m_impl->torndown) return;
    m_impl->torndown = true;
  }
  if (m_impl->orbThread.joinable()) m_impl->orbThread.join();
  if (m_impl->managerThread.joinable()) m_impl->managerThread.join();
  Logger& rtclog = m_impl->rtclog;
  try {
    m_impl->orb->destroy();
  } catch (...) {
    RTC_ERROR(("ORB destruction failed: %s", detail::describeCurrentException().c_str()));
  }
  detail::clearOrb();
}

coil::Properties& Manager::getConfig() { return m_impl->config; }

void Manager::setModuleInitProc(ModuleInitProc proc) { m_impl->initProc = proc; }

bool Manager::activateManager() {
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->activating = true;
  }
  const bool result = activateOnce();
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->activating = false;
  m_impl->activated.notify_all();
  return result;
}

bool Manager::activateOnce() {
  Logger& rtclog = m_impl->rtclog;
  try {
    m_impl->poaManager->activate();
  } catch (...) {
    RTC_ERROR(("POA manager activation failed: %s", detail::describeCurrentException().c_str()));
    return false;
  }
  m_impl->startManagerServant();
  const coil::Properties& config = m_impl->config;
  coil::vstring modules = coil::split(config.getProperty("manager.modules.preload"), ",", true);
  for (const std::string& module :
       coil::split(config.getProperty("manager.preload.modules"), ",", true)) {
    modules.push_back(module);
  }
  for (const std::string& module : modules) load(module, "");
  if (m_impl->initProc != nullptr) {
    try {
      m_impl->initProc(this);
    } catch (...) {
      RTC_ERROR(("the module-init procedure threw %s", detail::describeCurrentException().c_str()));
    }
  }
  for (const std::string& args :
       coil::split(config.getProperty("manager.components.precreate"), ",", true)) {
    if (createComponent(args.c_str()) == nullptr) {
      RTC_ERROR(("manager.components.precreate: \"%s\" was not created", args.c_str()));
    }
  }
  for (const std::string& entry :
       coil::split(config.getProperty("manager.components.preconnect"), ",", true)) {
    m_impl->connectAtStartup(entry);
  }
  for (const std::string& name :
       coil::split(config.getProperty("manager.components.preactivation"), ",", true)) {
    m_impl->activateAtStartup(name);
  }
  return true;
}

// A shutdown that came first (a signal during start-up) has stopped the ORB
// already; run() then returns at once or raises, and join() completes it.
void Manager::runManager(bool no_block) {
  CORBA::ORB_ptr orb = m_impl->orb.in();
  const auto run = [orb] {
    try {
      orb->run();
    } catch (const CORBA::Exception&) {
    }
  };
  if (no_block) {
    m_impl->orbThread = std::thread(run);
    return;
  }
  run();
  join();
}

ReturnCode_t Manager::load(const std::string& fname, const std::string& initfunc) {
  Logger& rtclog = m_impl->rtclog;
  std::string error;
  if (!core::loadModule(fname, initfunc, m_impl->config.getProperty("manager.modules.load_path"),
                        this, error)) {
    RTC_ERROR(("%s", error.c_str()));
    return RTC_ERROR;
  }
  return RTC_OK;
}

bool Manager::registerFactory(coil::Properties& profile, RtcNewFunc new_func,
                              RtcDeleteFunc delete_func) {
  Logger& rtclog = m_impl->rtclog;
  if (profile.getProperty("implementation_id").empty() || new_func == nullptr ||
      delete_func == nullptr) {
    RTC_ERROR(("registerFactory: a factory needs an implementation_id and both functions"));
    return false;
  }
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  for (const auto& factory : m_impl->factories) {
    if (core::matchesFactory(profile, factory->profile())) return false;
  }
  m_impl->factories.push_back(std::make_unique<FactoryCXX>(profile, new_func, delete_func));
  return true;
}

std::vector<coil::Properties> Manager::getFactoryProfiles() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  std::vector<coil::Properties> profiles;
  for (const auto& factory : m_impl->factories) profiles.push_back(factory->profile());
  return profiles;
}

RTObject_impl* Manager::createComponent(const char* comp_args) {
  Logger& rtclog = m_impl->rtclog;
  const std::string text(comp_args ? comp_args : "");
  core::ComponentArgs args;
  std::string error;
  if (!core::parseComponentArgs(text, args, error)) {
    RTC_ERROR(("createComponent: %s", error.c_str()));
    return nullptr;
  }
  FactoryBase* factory = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    for (const auto& candidate : m_impl->factories) {
      if (core::matchesFactory(args.id, candidate->profile())) {
        factory = candidate.get();
        break;
      }
    }
  }
  if (factory == nullptr) {
    RTC_ERROR(("createComponent: no factory for \"%s\"", text.c_str()));
    return nullptr;
  }
  const coil::Properties profile = factory->profile();
  int maxInstances = 0;
  coil::stringTo(maxInstances, profile.getProperty("max_instance").c_str());
  if (maxInstances > 0 && factory->number() >= maxInstances) {
    RTC_ERROR(
        ("createComponent: %s already has its max_instance of %d", text.c_str(), maxInstances));
    return nullptr;
  }
  const std::string instanceName = m_impl->reserveInstanceName(profile, args.settings);
  if (instanceName.empty()) {
    RTC_ERROR(("createComponent: instance name \"%s\" is taken",
               args.settings.getProperty("instance_name").c_str()));
    return nullptr;
  }
  const auto release = [this, &instanceName] {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->reserved.erase(instanceName);
  };

  RTObject_impl* comp = factory->create(this);
  if (comp == nullptr) {
    release();
    return nullptr;
  }
  comp->setProperties(m_impl->componentProperties(profile, args.settings, instanceName));
  comp->setInstanceName(instanceName.c_str());
  ReturnCode_t result = RTC_ERROR;
  try {
    result = comp->initialize();
  } catch (...) {
    RTC_ERROR(("createComponent: initialising %s failed: %s", instanceName.c_str(),
               detail::describeCurrentException().c_str()));
  }
  if (result != RTC_OK) {
    comp->discard();
    m_impl->scheduleDeletion(comp, factory);
    release();
    return nullptr;
  }

  std::vector<std::string> names;
  const coil::Properties& prop = comp->getProperties();
  for (const std::string& format : coil::split(prop.getProperty("naming.formats"), ",", true)) {
    names.push_back(core::formatName(format, prop, m_impl->config));
  }
  for (const std::string& name : names) m_impl->naming->bindObject(name, comp->getObjRef());
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->instances.push_back(Impl::Instance{comp, factory, names});
    m_impl->reserved.erase(instanceName);
  }
  RTC_INFO(("created %s", instanceName.c_str()));
  return comp;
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
    last = m_impl->instances.empty() && m_impl->reserved.empty();
  }
  if (instance.comp == nullptr) return;
  for (const std::string& name : instance.names) m_impl->naming->unbindObject(name);
  m_impl->scheduleDeletion(comp, instance.factory);
  const coil::Properties& config = m_impl->config;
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

RTObject_impl* Manager::getComponent(const char* instance_name) {
  const std::string wanted(instance_name ? instance_name : "");
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  for (const Impl::Instance& instance : m_impl->instances) {
    if (wanted == instance.comp->getInstanceName()) return instance.comp;
  }
  return nullptr;
}

std::vector<RTObject_impl*> Manager::getComponents() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  std::vector<RTObject_impl*> result;
  for (const Impl::Instance& instance : m_impl->instances) result.push_back(instance.comp);
  return result;
}

CORBA::ORB_ptr Manager::getORB() { return CORBA::ORB::_duplicate(m_impl->orb.in()); }
PortableServer::POA_ptr Manager::getPOA() {
  return PortableServer::POA::_duplicate(m_impl->poa.in());
}
PortableServer::POAManager_ptr Manager::getPOAManager() {
  return PortableServer::POAManager::_duplicate(m_impl->poaManager.in());
}
CORBA::ORB_ptr Manager::theORB() { return m_impl->orb.in(); }
PortableServer::POA_ptr Manager::thePOA() { return m_impl->poa.in(); }
PortableServer::POAManager_ptr Manager::thePOAManager() { return m_impl->poaManager.in(); }

}  // namespace RTC
