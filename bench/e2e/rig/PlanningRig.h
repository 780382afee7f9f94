// ItinerixComp and AreaMapServerComp, each in its own process on
// 127.0.0.1, wired as a connecting tool would: the service ports joined, the
// four data ports joined to PeerPorts of this process, Itinerix activated.
// The caller's process must have an initialised RTC::Manager (its ORB
// carries the peer ports). Every process ends with the rig.
#ifndef ITINERIX_BENCH_E2E_RIG_PLANNINGRIG_H
#define ITINERIX_BENCH_E2E_RIG_PLANNINGRIG_H

#include <rtm/Manager.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentProcess.h"
#include "support/PeerPorts.h"
#include "support/TempDir.h"

namespace itinerix {
namespace e2e {

using test::PeerPorts;
using test::TempDir;

struct RigSettings {
  std::string mapFile;
  // "key: value" overrides after the shipped configuration of each.
  std::vector<std::string> itinerixOverrides;
  std::vector<std::string> mapServerOverrides;
  Seconds startBound = Seconds(60);
};

class PlanningRig {
 public:
  // Returns once the map server serves the map and Itinerix is active.
  // std::runtime_error with the processes' logs when a step fails.
  PlanningRig(RTC::Manager& manager, const TempDir& dir, const RigSettings& settings);

  PeerPorts& peer() { return m_peer; }
  ComponentProcess& itinerix() { return *m_itinerix; }
  ComponentProcess& mapServer() { return *m_mapServer; }
  // The map server's AreaInfoService object, as the connection handed it over.
  CORBA::Object_ptr areaInfoService() const { return m_service.in(); }

  // Polls until a path arrives; false when bound passed first.
  bool waitForPath(Seconds bound);
  // Polls until a status arrives and returns it; empty when bound passed.
  std::string waitForStatus(Seconds bound);
  // Both processes' logs, for failure messages.
  std::string logs();

 private:
  std::unique_ptr<ComponentProcess> m_mapServer;
  std::unique_ptr<ComponentProcess> m_itinerix;
  CORBA::Object_var m_service;
  // Last, so that its connections are dropped while the processes still run.
  test::OwnerlessPeerPorts m_peer;
};

// Where the executables and shipped configuration files are.
std::string itinerixCompPath();
std::string shippedRtcConf();
std::string areaMapServerPath();
std::string mapServerConf();

}  // namespace e2e
}  // namespace itinerix

#endif  // ITINERIX_BENCH_E2E_RIG_PLANNINGRIG_H
