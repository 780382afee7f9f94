/*
 * Launches a component executable on a chosen loopback port and finds its RTC object without a
 * naming service. The constructor builds the command line, starts the process, then asks the
 * manager object at that port for its components until one is listed, the process ends or the
 * bound passes. The object and instance name it stores there are what port and state work on
 * later.
 */
#include "ComponentProcess.h"

#include <rtm/CORBA_RTCUtil.h>
#include <rtm/idl/ManagerStub.h>

#include <stdexcept>
#include <thread>

#include "support/LoopbackPort.h"

namespace itinerix {
namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> commandLine(const ComponentLaunch& launch, int port) {
  std::vector<std::string> args = {launch.executable,
                                   "-f",
                                   launch.configFile,
                                   "-o",
                                   "corba.endpoints: 127.0.0.1:" + std::to_string(port),
                                   "-o",
                                   "naming.enable: NO"};
  // The rig finds the component through the manager object, which the
  // shipped configurations leave off.
  args.insert(args.end(), {"-o", "manager.corba_servant: YES"});
  for (const std::string& setting : launch.overrides) {
    args.push_back("-o");
    args.push_back(setting);
  }
  return args;
}

// In TLS mode (a corba.ssl.* override) the manager object answers over TLS
// only.
bool inTlsMode(const ComponentLaunch& launch) {
  // The prefix "corba.ssl." is 10 characters long, so one setting starting with it is enough to
  // switch the address scheme for the lookup.
  for (const std::string& setting : launch.overrides) {
    if (setting.compare(0, 10, "corba.ssl.") == 0) return true;
  }
  return false;
}

// The first component the manager lists; nil while it is not up yet.
RTC::RTObject_ptr firstComponent(CORBA::ORB_ptr orb, const std::string& scheme, int port) {
  // While the process is still starting, calls to it raise CORBA system exceptions. They count as
  // "not yet", so the caller can simply try again.
  try {
    const std::string location = scheme + "127.0.0.1:" + std::to_string(port) + "/manager";
    CORBA::Object_var object = orb->string_to_object(location.c_str());
    RTM::Manager_var manager = RTM::Manager::_narrow(object);
    if (CORBA::is_nil(manager)) return RTC::RTObject::_nil();
    RTC::RTCList_var components = manager->get_components();
    if (components->length() == 0) return RTC::RTObject::_nil();
    // The list frees its references when it goes out of scope, so the caller gets a duplicate that
    // it must release.
    return RTC::RTObject::_duplicate(components[0]);
  } catch (const CORBA::SystemException&) {
    return RTC::RTObject::_nil();
  }
}

}  // namespace

ComponentProcess::ComponentProcess(CORBA::ORB_ptr orb, const ComponentLaunch& launch,
                                   Seconds startBound) {
  // Chosen before the launch because the child's endpoint setting and the address polled below
  // must carry the same number.
  const int port = test::freeLoopbackPort();
  test::ChildLaunch child;
  child.args = commandLine(launch, port);
  child.logFile = launch.logFile;
  m_process = std::make_unique<ChildProcess>(child);
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(startBound);
  const std::string scheme = inTlsMode(launch) ? "corbaloc:ssliop:" : "corbaloc::";
  for (;;) {
    // The _var takes over the returned reference and releases the one from the previous round.
    m_rtc = firstComponent(orb, scheme, port);
    if (!CORBA::is_nil(m_rtc)) break;
    // Checked only after a failed lookup, so a component found on the last try still counts.
    // Throwing here destroys m_process along with the half-built object.
    if (!m_process->running() || Clock::now() > end) {
      throw std::runtime_error(launch.executable + " did not come up:\n" + m_process->log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  RTC::ComponentProfile_var profile = m_rtc->get_component_profile();
  m_instance = profile->instance_name.in();
}

RTC::PortService_var ComponentProcess::port(const std::string& name) const {
  // Port names carry the instance name as a prefix: with instance "Demo0", asking for "goal" looks
  // up "Demo0.goal".
  RTC::PortService_var port = CORBA_RTCUtil::get_port_by_name(m_rtc, m_instance + "." + name);
  if (CORBA::is_nil(port)) throw std::runtime_error(m_instance + " has no port " + name);
  return port;
}

RTC::LifeCycleState ComponentProcess::state() const {
  // This value is what the caller sees if get_state returns without setting a state, as its result
  // is not checked.
  RTC::LifeCycleState state = RTC::CREATED_STATE;
  CORBA_RTCUtil::get_state(state, m_rtc);
  return state;
}

}  // namespace e2e
}  // namespace itinerix
