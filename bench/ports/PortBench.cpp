// Data-port transfer between two processes over loopback: samples per
// second pushed with "flush" (each write waits for the peer's answer), and
// the round trip of one sample out to the PortPeer helper and back. Sample:
// VEQ::TimedPoseVel2DSeq with 1, 100 and 10,000 elements.
#include <benchmark/benchmark.h>

// clang-format off
#include "VEQ.hh"
#include <rtm/InPort.h>
#include <rtm/OutPort.h>
// clang-format on

#include <memory>

#include "PeerProcess.h"
#include "PortTestSupport.h"
#include "common/Orb.h"

namespace {

CORBA::ORB_var g_orb;

VEQ::TimedPoseVel2DSeq pathOf(CORBA::ULong n) {
  VEQ::TimedPoseVel2DSeq s;
  s.data.length(n);
  for (CORBA::ULong i = 0; i < n; ++i) {
    s.data[i].pose.position.x = i;
    s.data[i].pose.position.y = -1.0 * i;
    s.data[i].velocities.vx = 0.5;
  }
  return s;
}

// Our OutPort -> peer pathIn, and (for the round trip) peer pathOut -> our
// InPort; the peer echoes every sample and polls without pausing.
struct Link {
  porttest::PeerProcess peer{PORT_PEER_EXECUTABLE, g_orb, {"--spin"}};
  VEQ::TimedPoseVel2DSeq sent;
  VEQ::TimedPoseVel2DSeq received;
  RTC::OutPort<VEQ::TimedPoseVel2DSeq> out{"out", sent};
  RTC::InPort<VEQ::TimedPoseVel2DSeq> in{"in", received};

  explicit Link(bool echo) {
    const auto props = porttest::dataProps("flush", "TimedPoseVel2DSeq");
    RTC::PortService_var peerIn = peer.port("pathIn");
    RTC::ConnectorProfile there = porttest::profile({out.getPortRef(), peerIn.in()}, props);
    out.getPortRef()->connect(there);
    if (!echo) return;
    RTC::PortService_var peerOut = peer.port("pathOut");
    RTC::ConnectorProfile back = porttest::profile({peerOut.in(), in.getPortRef()}, props);
    peerOut->connect(back);
  }
  ~Link() {
    out.shutdownPort();
    in.shutdownPort();
  }
};

void pushFlush(benchmark::State& state) {
  Link link(false);
  link.sent = pathOf(static_cast<CORBA::ULong>(state.range(0)));
  for (auto _ : state) {
    if (!link.out.write()) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations());
  // tm, the id and data lengths, 48 octets per PoseVel2D, the error length
  state.SetBytesProcessed(state.iterations() * (20 + 48 * state.range(0)));
}

void roundTrip(benchmark::State& state) {
  Link link(true);
  link.sent = pathOf(static_cast<CORBA::ULong>(state.range(0)));
  for (auto _ : state) {
    link.out.write();
    while (!link.in.isNew()) {
    }
    link.in.read();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(pushFlush)->Arg(1)->Arg(100)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(roundTrip)->Arg(1)->Arg(100)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  char arg0[] = "port_bench";
  char arg1[] = "-ORBendPoint";
  char arg2[] = "giop:tcp:127.0.0.1:";
  char* orbArgv[] = {arg0, arg1, arg2, nullptr};
  int orbArgc = 3;
  g_orb = CORBA::ORB_init(orbArgc, orbArgv);
  CORBA::Object_var root = g_orb->resolve_initial_references("RootPOA");
  PortableServer::POA_var poa = PortableServer::POA::_narrow(root);
  poa->the_POAManager()->activate();
  RTC::detail::setOrb(g_orb, poa);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  RTC::detail::clearOrb();
  g_orb->destroy();
  return 0;
}
