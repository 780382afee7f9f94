// Connect/disconnect churn on every port of ItinerixComp while data flows:
// no connector and no InPortCdr object is left behind, the flow through the
// lasting connections goes on, and resident memory comes back to its
// baseline. ITINERIX_CHURN_CYCLES sets the cycles per port (default 1,000).
// Every port keeps a lasting connection beside the churned ones, the
// service port too: a disconnect takes away only the provider its own
// connector brought, so the component never loses its map service and never
// falls into the ERROR state.
#include <rtm/NVUtil.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "FaultOrb.h"
#include "Figures.h"
#include "Fixture.h"

namespace itinerix::fault {
namespace {

int churnCycles() {
  const char* text = std::getenv("ITINERIX_CHURN_CYCLES");
  return text && *text ? std::atoi(text) : 1000;
}

// The second set of peer ports whose connections come and go.
struct ChurnPorts {
  VEQ::TimedPose2D start;
  RTC::OutPort<VEQ::TimedPose2D> startOut{"churnStart", start};
  VEQ::TimedPose2DSeq goal;
  RTC::OutPort<VEQ::TimedPose2DSeq> goalOut{"churnGoal", goal};
  VEQ::TimedPoseVel2DSeq path;
  RTC::InPort<VEQ::TimedPoseVel2DSeq> pathIn{"churnPath", path};
  RTC::TimedString message;
  RTC::InPort<RTC::TimedString> messageIn{"churnMessage", message};
  ~ChurnPorts() {
    startOut.shutdownPort();
    goalOut.shutdownPort();
    pathIn.shutdownPort();
    messageIn.shutdownPort();
  }
};

// Start and goal samples every 2 ms from a thread of its own, until stop()
// or the end of the scope.
class SampleFlow {
 public:
  explicit SampleFlow(Peer& peer)
      : m_thread([this, &peer] {
          for (int n = 1; !m_stop; ++n) {
            peer.sendStart(startSample(kStartX, kStartY));
            peer.sendGoal(goalSample(kGoalX, kGoalY, n));
            ++m_sent;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
        }) {}
  ~SampleFlow() { stop(); }
  SampleFlow(const SampleFlow&) = delete;
  SampleFlow& operator=(const SampleFlow&) = delete;

  // Joins the thread; the number of sample pairs sent.
  int stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    return m_sent;
  }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_sent{0};
  std::thread m_thread;
};

std::string inPortCdrIor(RTC::PortService_ptr writer) {
  RTC::ConnectorProfileList_var list = writer->get_connector_profiles();
  return list->length() == 1 ? NVUtil::toString(list[0].properties, "dataport.corba_cdr.inport_ior")
                             : std::string();
}

bool objectGone(const std::string& ior) {
  try {
    CORBA::Object_var obj = orb()->string_to_object(ior.c_str());
    return obj->_non_existent();
  } catch (const CORBA::OBJECT_NOT_EXIST&) {
    return true;
  }
}

class ConnectionChurn : public ComponentFault {};

TEST_F(ConnectionChurn, LeavesNoConnectorNorServantBehindAndMemoryReturnsToBaseline) {
  const int cycles = churnCycles();
  start("serve");
  activate();

  ChurnPorts churn;
  struct Target {
    RTC::PortService_ptr mine;
    const char* port;
    const char* type;
  };
  const std::vector<Target> targets = {{churn.startOut.getPortRef(), "start", "TimedPose2D"},
                                       {churn.goalOut.getPortRef(), "goal", "TimedPose2DSeq"},
                                       {churn.pathIn.getPortRef(), "path", "TimedPoseVel2DSeq"},
                                       {churn.messageIn.getPortRef(), "message", "TimedString"}};
  RTC::PortService_ptr service = m_itinerix->port("AreaInfoService");
  std::vector<std::string> formerInPortCdrs;
  int refused = 0;
  // Calls that failed in transport (seen about once in a few thousand under
  // heavy parallel load: COMM_FAILURE_WaitingForReply); the connection is
  // then cleared from our side and the cycle goes on.
  int transportErrors = 0;
  std::string lastTransportError;
  const auto guarded = [&](RTC::PortService_ptr mine, const std::function<void()>& step) {
    try {
      step();
    } catch (const CORBA::SystemException& e) {
      ++transportErrors;
      lastTransportError =
          std::string(e._name()) + " " + (e.NP_minorString() ? e.NP_minorString() : "");
      try {
        mine->disconnect_all();
      } catch (const CORBA::SystemException&) {
      }
    }
  };
  const auto churnOnce = [&](bool keepIors) {
    for (const Target& t : targets) {
      guarded(t.mine, [&] {
        RTC::PortService_ptr theirs = m_itinerix->port(t.port);
        const std::string id = connectData(t.mine, theirs, t.type);
        if (id.empty()) {
          ++refused;
          return;
        }
        if (keepIors && (std::string(t.port) == "start" || std::string(t.port) == "goal")) {
          formerInPortCdrs.push_back(inPortCdrIor(t.mine));
        }
        theirs->disconnect(id.c_str());
      });
    }
    guarded(service, [&] {
      const std::string id = connectService(service, m_server->ior());
      if (id.empty()) {
        ++refused;
      } else {
        service->disconnect(id.c_str());
      }
    });
  };

  // Data flows through the lasting connections the whole time.
  SampleFlow flow(*m_peer);

  // Warm-up: the first connections size the allocator's pools.
  for (int i = 0; i < 50; ++i) churnOnce(false);
  const long rssBaseline = m_itinerix->process().rssKiB();
  const Stopwatch churning;
  for (int i = 0; i < cycles; ++i) churnOnce(true);
  const double churnSeconds = churning.seconds();
  const int sent = flow.stop();
  const long rssAfter = m_itinerix->process().rssKiB();

  EXPECT_EQ(refused, 0);
  EXPECT_LE(transportErrors, cycles / 100) << lastTransportError;
  for (const char* port : {"start", "goal", "path", "message", "AreaInfoService"}) {
    EXPECT_EQ(connectorCount(m_itinerix->port(port)), 1u) << port;
  }
  for (const Target& t : targets) EXPECT_EQ(connectorCount(t.mine), 0u);
  std::size_t alive = 0;
  for (const std::string& ior : formerInPortCdrs) alive += !objectGone(ior);
  EXPECT_EQ(alive, 0u) << "InPortCdr objects of closed connectors still answer";
  EXPECT_GE(formerInPortCdrs.size() + static_cast<std::size_t>(transportErrors),
            static_cast<std::size_t>(2 * cycles));

  // ERROR stays until a reset: still ACTIVE means it was never entered.
  EXPECT_EQ(m_itinerix->state(), RTC::ACTIVE_STATE) << m_itinerix->process().error();
  const std::string log = m_itinerix->process().error();
  std::size_t errorEntries = 0;
  for (std::size_t at = log.find(" threw "); at != std::string::npos;
       at = log.find(" threw ", at + 1))
    ++errorEntries;
  EXPECT_EQ(errorEntries, 0u) << log;
  EXPECT_TRUE(m_itinerix->process().running());

  // The lasting connections still carry samples both ways.
  m_peer->collect();
  const std::size_t statuses = m_peer->messages().size();
  requestPlan();
  EXPECT_TRUE(m_peer->waitForMessages(statuses + 1, Seconds(20)));
  EXPECT_EQ(m_peer->messages().back(), "Itinerix:SUCCESS");

  figure("churn: cycles per port", std::to_string(cycles));
  figure("churn: time (s)", std::to_string(churnSeconds));
  figure(
      "churn: calls failed in transport",
      std::to_string(transportErrors) + (transportErrors ? " (" + lastTransportError + ")" : ""));
  figure("churn: callbacks that threw", std::to_string(errorEntries));
  figure("churn: samples sent meanwhile / statuses received",
         std::to_string(sent) + " / " + std::to_string(statuses));
  figure("churn: component RSS baseline / after (KiB)",
         std::to_string(rssBaseline) + " / " + std::to_string(rssAfter));
  if (kRssIsMeaningful) {
    EXPECT_LT(rssAfter - rssBaseline, 1024);
  }
}

}  // namespace
}  // namespace itinerix::fault
