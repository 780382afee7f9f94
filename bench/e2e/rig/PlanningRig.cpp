/*
 * Brings up a map server and the planner as two processes, wires them to each other and to the
 * peer ports in this process, and activates the planner. The constructor does this in a fixed
 * order and throws at the first step that fails, mostly with the processes' logs in the message.
 * Once it returns, a caller sends samples through the peer and uses waitForPath and waitForStatus
 * to wait for the answers.
 */
#include "PlanningRig.h"

#include <rtm/CORBA_RTCUtil.h>
#include <rtm/NVUtil.h>

#include <stdexcept>
#include <thread>

#include "support/Polling.h"

namespace itinerix {
namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point deadlineAfter(Seconds bound) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(bound);
}

// Returns as soon as the port reports a new sample, without reading it; the sample stays for the
// caller to take.
template <class Port>
bool waitForNew(Port& port, Seconds bound) {
  const auto end = deadlineAfter(bound);
  while (!port.isNew()) {
    if (Clock::now() > end) return false;
    // Yielding instead of sleeping keeps a sleep interval from being added to the measured
    // latency, at the cost of a busy core while waiting.
    std::this_thread::yield();
  }
  return true;
}

std::vector<std::string> mapServerSettings(const RigSettings& settings) {
  std::vector<std::string> result = {
      "MapServer.AreaMapServer.conf.default.map_file: " + settings.mapFile,
      // The file does not change during a run.
      "MapServer.AreaMapServer.conf.default.reload_interval: 0",
      // The rig connects the service itself and uses no naming service.
      "manager.components.preconnect:"};
  // The caller's overrides go last, behind the rig's own settings.
  result.insert(result.end(), settings.mapServerOverrides.begin(),
                settings.mapServerOverrides.end());
  return result;
}

// Joins the two service ports as rtcon does and returns the provider's
// object, which the connector profile carries under its old-form key.
CORBA::Object_ptr connectService(CORBA::ORB_ptr orb, RTC::PortService_ptr consumer,
                                 RTC::PortService_ptr provider) {
  // The profile is passed in and out: connect hands it back with the properties the ports added,
  // and the provider's reference is read from those.
  RTC::ConnectorProfile_var profile = CORBA_RTCUtil::create_connector(
      "e2e.AreaInfoService", coil::Properties(), consumer, provider);
  if (consumer->connect(profile.inout()) != RTC::RTC_OK) {
    throw std::runtime_error("connecting the AreaInfoService ports refused");
  }
  const std::string ior =
      NVUtil::toString(profile->properties, "port.ZUV::AreaInfoService.AreaInfoService");
  // Without this check, an empty text would go to string_to_object and the failure would surface
  // later, away from its cause.
  if (ior.empty()) throw std::runtime_error("the AreaInfoService connection carries no provider");
  return orb->string_to_object(ior.c_str());
}

}  // namespace

// These four values come from macros that must be defined when this file is compiled.
std::string itinerixCompPath() { return ITINERIX_COMP_EXECUTABLE; }
std::string shippedRtcConf() { return ITINERIX_SHIPPED_RTC_CONF; }
std::string areaMapServerPath() { return AREA_MAP_SERVER_EXECUTABLE; }
std::string mapServerConf() { return AREA_MAP_SERVER_CONF; }

PlanningRig::PlanningRig(RTC::Manager& manager, const TempDir& dir, const RigSettings& settings) {
  CORBA::ORB_ptr orb = manager.theORB();
  m_mapServer = std::make_unique<ComponentProcess>(
      orb,
      ComponentLaunch{areaMapServerPath(), mapServerConf(), mapServerSettings(settings),
                      dir.path() + "/mapserver.log"},
      settings.startBound);
  // A listed component need not have loaded its map yet, so the rig also waits for the log line
  // that says it is serving. The planner starts only after that.
  if (!m_mapServer->process().waitForLog("AreaMapServer: serving", settings.startBound)) {
    throw std::runtime_error("the map server does not serve " + settings.mapFile + ":\n" + logs());
  }
  m_itinerix = std::make_unique<ComponentProcess>(
      orb,
      ComponentLaunch{itinerixCompPath(), shippedRtcConf(), settings.itinerixOverrides,
                      dir.path() + "/itinerix.log"},
      settings.startBound);

  // Both processes must be up by now, since the ports are looked up on their live components. All
  // connections are made before activation, so the planner's first active cycle already has its
  // service and peers.
  m_service = connectService(orb, m_itinerix->port("AreaInfoService").in(),
                             m_mapServer->port("AreaInfoService").in());
  test::connectLocalPort(m_peer.startOut(), m_itinerix->port("start").in(), "e2e.start");
  test::connectLocalPort(m_peer.goalOut(), m_itinerix->port("goal").in(), "e2e.goal");
  test::connectLocalPort(m_peer.pathIn(), m_itinerix->port("path").in(), "e2e.path");
  test::connectLocalPort(m_peer.messageIn(), m_itinerix->port("message").in(), "e2e.message");

  // An accepted activate call does not yet mean the component is active, so the state is polled
  // every 5 ms until it is or the bound passes.
  const bool active = CORBA_RTCUtil::activate(m_itinerix->rtc()) == RTC::RTC_OK &&
                      test::waitUntil([this] { return m_itinerix->state() == RTC::ACTIVE_STATE; },
                                      settings.startBound, std::chrono::milliseconds(5));
  if (!active) throw std::runtime_error("Itinerix does not become active:\n" + logs());
}

bool PlanningRig::waitForPath(Seconds bound) { return waitForNew(m_peer.pathIn(), bound); }

std::string PlanningRig::waitForStatus(Seconds bound) {
  // An empty string means that no status arrived in time.
  return waitForNew(m_peer.messageIn(), bound) ? m_peer.takeNewestMessage() : std::string();
}

// The constructor calls this on failure too, when m_itinerix may still be null, so each process is
// added only if it exists.
std::string PlanningRig::logs() {
  std::string text;
  if (m_mapServer) text += "--- AreaMapServerComp\n" + m_mapServer->process().log();
  if (m_itinerix) text += "--- ItinerixComp\n" + m_itinerix->process().log();
  return text;
}

}  // namespace e2e
}  // namespace itinerix
