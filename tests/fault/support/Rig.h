// The processes of a component-level fault test: a naming service, the
// shipped ItinerixComp started with the shipped rtc.conf, and the test's own
// area-map server, each on 127.0.0.1 and a free port, each ended with the
// test.
#ifndef ITINERIX_TESTS_FAULT_SUPPORT_RIG_H
#define ITINERIX_TESTS_FAULT_SUPPORT_RIG_H

#include <rtm/idl/RTCSkel.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace itinerix::fault {

// Polls pred every 5 ms until it holds or bound passes; the last result.
bool eventually(const std::function<bool()>& pred, Seconds bound);

class NameServer {
 public:
  explicit NameServer(const TempDir& dir);
  int port() const { return m_port; }

 private:
  int m_port;
  std::unique_ptr<ChildProcess> m_process;
};

// One FaultMapServer; start() again after kill() serves the same reference.
class MapServer {
 public:
  // mode: serve|hang|stall; map: empty for the 2 x 2 grid, or the name of a
  // hostile map of the fuzz suite.
  MapServer(const TempDir& dir, std::string mode, std::string map = "");
  // Starts again (after kill) in the given mode, or the last one.
  void start(const std::string& mode = "");
  void kill();
  const std::string& ior() const { return m_ior; }
  ChildProcess& process() { return *m_process; }
  // Waits for the n-th getAreaInfo call to arrive (counted per start).
  bool waitForCall(int n, Seconds bound);

 private:
  const TempDir& m_dir;
  std::string m_mode;
  std::string m_map;
  int m_port;
  int m_starts = 0;
  std::string m_ior;
  std::unique_ptr<ChildProcess> m_process;
};

// ItinerixComp with the shipped rtc.conf, registered under the given naming
// service as "Itinerix0.rtc", its execution context at 100 Hz. Extra
// overrides are "key:value" texts for -o; a launcher (for example valgrind
// and its options) may run the executable.
class ItinerixProcess {
 public:
  ItinerixProcess(const TempDir& dir, const NameServer& names,
                  const std::vector<std::string>& overrides = {},
                  const std::vector<std::string>& launcher = {}, Seconds startBound = Seconds(30));

  RTC::RTObject_ptr rtc() const { return m_rtc.in(); }
  RTC::ExecutionContext_ptr ec() const { return m_ec.in(); }
  // The port whose profile name is "Itinerix0.<name>".
  RTC::PortService_ptr port(const std::string& name) const;
  RTC::LifeCycleState state() const;
  bool waitForState(RTC::LifeCycleState state, Seconds bound) const;
  ChildProcess& process() { return *m_process; }

 private:
  std::unique_ptr<ChildProcess> m_process;
  RTC::RTObject_var m_rtc;
  RTC::ExecutionContext_var m_ec;
  RTC::PortServiceList_var m_ports;
};

// Where the shipped files are.
std::string itinerixCompPath();
std::string shippedRtcConf();
std::string faultPathSinkPath();

}  // namespace itinerix::fault

#endif  // ITINERIX_TESTS_FAULT_SUPPORT_RIG_H
