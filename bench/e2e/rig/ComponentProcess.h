// A component executable of this project run as its own process: its
// configuration file plus overrides, the ORB on 127.0.0.1 and a free port,
// no naming service. The component is reached through its manager object
// (corbaloc::127.0.0.1:<port>/manager).
#ifndef ITINERIX_BENCH_E2E_RIG_COMPONENTPROCESS_H
#define ITINERIX_BENCH_E2E_RIG_COMPONENTPROCESS_H

#include <rtm/idl/RTCStub.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace itinerix {
namespace e2e {

using test::ChildProcess;
using test::Seconds;

struct ComponentLaunch {
  std::string executable;
  std::string configFile;
  // "key: value" texts, each given with -o after the rig's own.
  std::vector<std::string> overrides;
  std::string logFile;
};

class ComponentProcess {
 public:
  // Waits (bounded) until the process's manager lists one component;
  // std::runtime_error with the process's log otherwise.
  ComponentProcess(CORBA::ORB_ptr orb, const ComponentLaunch& launch, Seconds startBound);

  RTC::RTObject_ptr rtc() const { return m_rtc.in(); }
  // The port "<instance>.<name>"; std::runtime_error when there is none.
  RTC::PortService_var port(const std::string& name) const;
  RTC::LifeCycleState state() const;
  ChildProcess& process() { return *m_process; }

 private:
  std::unique_ptr<ChildProcess> m_process;
  RTC::RTObject_var m_rtc;
  std::string m_instance;
};

}  // namespace e2e
}  // namespace itinerix

#endif  // ITINERIX_BENCH_E2E_RIG_COMPONENTPROCESS_H
