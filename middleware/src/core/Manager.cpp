/*
 * Brings up the one manager of the process and hands out its ORB objects. The first init() reads
 * the command line and the configuration, then starts the logger, the ORB, the naming and the
 * manager thread, and publishes the pointer only after that. Later calls return the same manager
 * and ignore their arguments. runManager() serves requests on the caller's thread or on a new one,
 * while terminate() merely asks for the end through the manager's signal object.
 */
#include "rtm/Manager.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "ManagerConfig.h"
#include "ManagerImpl.h"
#include "ModuleLoader.h"
#include "NamingManager.h"
#include "OrbSetup.h"
#include "ReachabilityCheck.h"
#include "common/ExceptionText.h"

namespace RTC {
namespace {

std::string programName(int argc, char** argv) {
  if (argc < 1 || argv == nullptr || argv[0] == nullptr) return "rtm";
  const std::string path(argv[0]);
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::mutex& instanceMutex() {
  // A local static, so it exists on first use even if another file's static initialiser asks for
  // the manager.
  static std::mutex mutex;
  return mutex;
}

// The manager lives until the process ends: ORB threads and component
// threads may still reach it during static destruction. Atomic, so that
// terminate() may read it without the lock, from a signal handler.
std::atomic<Manager*>& instanceSlot() {
  static std::atomic<Manager*> manager{nullptr};
  return manager;
}

}  // namespace

void Manager::Impl::start(Manager* self, const std::string& program,
                          coil::Properties configuration) {
  manager = self;
  config = std::move(configuration);
  // The logger comes first so that the endpoint warning below follows the configured settings.
  core::configureLogger(config);
  const std::string unreachable = core::loopbackEndpointWarning(config);
  if (!unreachable.empty()) RTC_WARN(("%s", unreachable.c_str()));

  core::Orb started = core::startOrb(program, config);
  orb = started.orb;
  poa = started.poa;
  poaManager = started.poaManager;

  naming = std::make_unique<core::NamingManager>(orb, config, kNamingCallTimeoutMs);
  signal.installHandlers();
  // Started last: orb, poa and naming are set before run() can look at them.
  managerThread = std::thread([this] { run(); });
}

Manager::Manager() : m_impl(std::make_unique<Impl>()) {}

Manager::~Manager() {
  // Destroying a std::thread that is still joinable ends the process, so both are let go.
  if (m_impl->managerThread.joinable()) m_impl->managerThread.detach();
  if (m_impl->orbThread.joinable()) m_impl->orbThread.detach();
}

Manager* Manager::init(int argc, char** argv) {
  std::lock_guard<std::mutex> lock(instanceMutex());
  if (instanceSlot() != nullptr) return instanceSlot();
  const std::string program = programName(argc, argv);
  core::CommandLine commandLine;
  std::string error;
  if (!core::parseCommandLine(argc, argv, commandLine, error)) core::failStartup(program, error);
  if (commandLine.help) {
    std::cout << core::managerHelp(program) << std::flush;
    std::exit(0);
  }
  coil::Properties config;
  std::string usedFile;
  if (!core::loadConfig(commandLine, config, usedFile, error)) core::failStartup(program, error);
  // Owned here until start() returns; if it throws, the manager is deleted and the slot stays
  // null.
  std::unique_ptr<Manager> manager(new Manager);
  manager->m_impl->start(manager.get(), program, std::move(config));
  Logger rtclog("manager");
  if (!usedFile.empty()) RTC_INFO(("configuration read from %s", usedFile.c_str()));
  instanceSlot() = manager.release();
  return instanceSlot();
}

Manager& Manager::instance() {
  {
    // The block ends the lock before init(), which takes the same non-recursive mutex. If two
    // threads both get past here, init() checks again and the second gets the first one's manager.
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (instanceSlot() != nullptr) return *instanceSlot().load();
  }
  return *init(0, nullptr);
}

void Manager::terminate() {
  Manager* manager = instanceSlot();
  if (manager != nullptr) manager->m_impl->signal.requestTermination();
}

coil::Properties& Manager::getConfig() { return m_impl->config; }

void Manager::setModuleInitProc(ModuleInitProc proc) { m_impl->initProc = proc; }

// A shutdown that came first (a signal during start-up) has stopped the ORB
// already; run() then returns at once or raises, and join() completes it.
void Manager::runManager(bool no_block) {
  CORBA::ORB_ptr orb = m_impl->orb.in();
  const auto run = [orb] {
    // Swallowed because an exception leaving a std::thread's function would end the process.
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
  const coil::Properties& config = m_impl->config;
  core::ModulePolicy policy;
  policy.loadPath = config.getProperty("manager.modules.load_path");
  policy.pathAllowed = core::isYes(config.getProperty("manager.modules.abs_path_allowed"));
  policy.downloadAllowed = core::isYes(config.getProperty("manager.modules.download_allowed"));
  std::string error;
  if (!core::loadModule(fname, initfunc, policy, this, error)) {
    RTC_ERROR(("%s", error.c_str()));
    // Without parentheses this is the return code; the line above, with them, is the logging
    // macro.
    return RTC_ERROR;
  }
  return RTC_OK;
}

// The get functions return a new reference that the caller must release; theORB() and its siblings
// lend the manager's own, which must not be released.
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
