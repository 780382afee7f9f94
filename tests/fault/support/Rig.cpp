/*
 * Starts the child processes of a fault test and holds each constructor until its process answers,
 * so a test does not talk to a server that is still starting. The naming server's port goes into
 * the component's arguments, and the component is then found by polling that server for its name.
 * The map server reports itself by printing its reference instead. A process that does not come up
 * within its bound ends in std::runtime_error with the child's error text.
 */
#include "Rig.h"

#include <signal.h>

#include <omniORB4/Naming.hh>
#include <stdexcept>
#include <thread>
#include <utility>

#include "FaultOrb.h"

namespace itinerix::fault {

namespace {

using Clock = std::chrono::steady_clock;

// The caller owns the returned reference; both callers poll, so they keep it in a _var to release
// it after each try.
CosNaming::NamingContext_ptr rootContext(int port) {
  const std::string loc = "corbaloc::127.0.0.1:" + std::to_string(port) + "/NameService";
  CORBA::Object_var obj = orb()->string_to_object(loc.c_str());
  return CosNaming::NamingContext::_narrow(obj);
}

}  // namespace

bool eventually(const std::function<bool()>& pred, Seconds bound) {
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(bound);
  for (;;) {
    if (pred()) return true;
    // One last try after the bound, so a condition that came true during the final sleep still
    // counts. Even a zero bound evaluates pred, and a slow pred can overrun the bound.
    if (Clock::now() > end) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string itinerixCompPath() { return ITINERIX_COMP_EXECUTABLE; }
std::string shippedRtcConf() { return ITINERIX_SHIPPED_RTC_CONF; }
std::string faultPathSinkPath() { return FAULT_PATH_SINK_EXECUTABLE; }

NameServer::NameServer(const TempDir& dir) : m_port(freePort()) {
  const std::string port = std::to_string(m_port);
  m_process = std::make_unique<ChildProcess>(
      std::vector<std::string>{OMNINAMES_EXECUTABLE, "-start", port, "-always", "-datadir",
                               dir.path(), "-ORBendPoint", "giop:tcp:127.0.0.1:" + port},
      dir.path(), "omniNames");
  const bool up = eventually(
      [&] {
        try {
          CosNaming::NamingContext_var root = rootContext(m_port);
          return !CORBA::is_nil(root) && !root->_non_existent();
        } catch (const CORBA::SystemException&) {
          return false;
        }
      },
      Seconds(20));
  if (!up) throw std::runtime_error("omniNames did not start: " + m_process->error());
}

MapServer::MapServer(const TempDir& dir, std::string mode, std::string map)
    : m_dir(dir), m_mode(std::move(mode)), m_map(std::move(map)), m_port(freePort()) {
  start();
}

void MapServer::start(const std::string& mode) {
  if (!mode.empty()) m_mode = mode;
  // The old process goes first because its successor is started on the same m_port.
  m_process.reset();
  std::vector<std::string> args = {FAULT_MAP_SERVER_EXECUTABLE, std::to_string(m_port), m_mode};
  if (!m_map.empty()) args.push_back(m_map);
  m_process =
      std::make_unique<ChildProcess>(args, m_dir.path(), "mapserver" + std::to_string(++m_starts));
  const std::string ior = m_process->waitForLine("IOR: ", Seconds(20));
  if (ior.empty()) throw std::runtime_error("map server did not start: " + m_process->error());
  // Clients keep the reference they got before a kill, so a restart must print the identical IOR.
  // On the first start m_ior is empty and there is nothing to compare.
  if (!m_ior.empty() && ior != m_ior)
    throw std::runtime_error("map server came back as another object");
  m_ior = ior;
}

void MapServer::kill() {
  m_process->signal(SIGKILL);
  m_process->waitExit(Seconds(10));
}

// The newline ends the number: without it, waiting for call 1 would also match "call: 12".
bool MapServer::waitForCall(int n, Seconds bound) {
  return m_process->waitForOutput("call: " + std::to_string(n) + "\n", bound);
}

ItinerixProcess::ItinerixProcess(const TempDir& dir, const NameServer& names,
                                 const std::vector<std::string>& overrides,
                                 const std::vector<std::string>& launcher, Seconds startBound) {
  std::vector<std::string> args = launcher;
  args.insert(args.end(), {itinerixCompPath(), "-f", shippedRtcConf(), "-o",
                           "corba.nameservers:127.0.0.1:" + std::to_string(names.port()), "-o",
                           "naming.formats:%n.rtc", "-o", "exec_cxt.periodic.rate:100"});
  for (const std::string& o : overrides) args.insert(args.end(), {"-o", o});
  m_process = std::make_unique<ChildProcess>(args, dir.path(), "itinerix");

  CosNaming::Name name;
  name.length(1);
  name[0].id = CORBA::string_dup("Itinerix0");
  name[0].kind = CORBA::string_dup("rtc");
  // Until the component has registered, resolve() throws NotFound, a user exception, so this
  // catches CORBA::Exception and not just SystemException as NameServer does.
  const bool registered = eventually(
      [&] {
        try {
          CosNaming::NamingContext_var root = rootContext(names.port());
          CORBA::Object_var obj = root->resolve(name);
          m_rtc = RTC::RTObject::_narrow(obj);
          return !CORBA::is_nil(m_rtc);
        } catch (const CORBA::Exception&) {
          return false;
        }
      },
      startBound);
  if (!registered) throw std::runtime_error("ItinerixComp did not register: " + m_process->error());
  RTC::ExecutionContextList_var contexts = m_rtc->get_owned_contexts();
  if (contexts->length() == 0) throw std::runtime_error("ItinerixComp owns no execution context");
  // The list releases its elements when it goes out of scope, so m_ec needs a reference of its
  // own.
  m_ec = RTC::ExecutionContext::_duplicate(contexts[0]);
  m_ports = m_rtc->get_ports();
}

// Searches the list fetched once by the constructor, with one remote profile call per port tried.
// The result still belongs to m_ports: callers must not release it, and must duplicate it to keep
// it longer than this object.
RTC::PortService_ptr ItinerixProcess::port(const std::string& name) const {
  const std::string full = "Itinerix0." + name;
  const RTC::PortServiceList& ports = m_ports.in();
  for (CORBA::ULong i = 0; i < ports.length(); ++i) {
    RTC::PortProfile_var profile = ports[i]->get_port_profile();
    if (full == profile->name.in()) return ports[i];
  }
  throw std::runtime_error("ItinerixComp has no port " + full);
}

RTC::LifeCycleState ItinerixProcess::state() const { return m_ec->get_component_state(m_rtc); }

bool ItinerixProcess::waitForState(RTC::LifeCycleState wanted, Seconds bound) const {
  return eventually([&] { return state() == wanted; }, bound);
}

}  // namespace itinerix::fault
