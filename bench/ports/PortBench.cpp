// Data-port transfer between two processes over loopback, against a raw
// omniORB two-way call with the same payload in the same run:
// - pushFlush: samples per second pushed with "flush" (each write waits for
//   the peer's answer);
// - roundTrip: one sample out to the PortPeer helper, echoed on its OutPort
//   and read back here;
// - rawEcho: the same value sent to an echo operation of the bench's own
//   IDL (port_echo_server) and returned; <..., Bounded> with the call
//   timeout a port sets on its puts;
// - paired: a round trip and a raw echo taken by turns (which goes first
//   alternates), so that both see the same moments of a shared machine:
//   their medians and the ratio of the medians.
// Samples: VEQ::TimedPoseVel2DSeq with 1, 100 and 10,000 elements,
// RTC::TimedDoubleSeq with 1 and 65,536 (512 KiB). Round trips report the
// median and p90 in microseconds and the minor page faults of this process
// per round trip, in steady state (after a warm-up). The <..., Tls> runs do
// the same with the peer in TLS mode (certificates of a CA made at start),
// beside the plain ones in the same run.
#include <benchmark/benchmark.h>

// clang-format off
#include "VEQ.hh"
#include <rtm/InPort.h>
#include <rtm/OutPort.h>
// clang-format on

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "BenchOrb.h"
#include "PeerProcess.h"
#include "PortBenchEcho.hh"
#include "PortTestSupport.h"
#include "common/Orb.h"
#include "support/RawOrbTls.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace {

CORBA::ORB_var g_orb;
itinerix::test::TlsFiles g_peerTls;  // what the TLS peers present, made at start

// How the peer is reached: plain TCP, or TLS with a certificate of the
// bench's own throw-away CA (the handshake once per connection, before the
// timed calls).
struct Plain {
  static std::vector<std::string> peerArgs() { return {}; }
  static constexpr CORBA::ULong callTimeoutMs = 0;  // none: the baseline
};
struct Tls {
  static std::vector<std::string> peerArgs() { return itinerix::test::tlsArguments(g_peerTls); }
  static constexpr CORBA::ULong callTimeoutMs = 0;
};
// Plain, with the call timeout every put of a port carries (its default
// put_timeout of 3 s): omniORB then waits in poll() before each send and
// each reply, two more system calls per call.
struct Bounded {
  static std::vector<std::string> peerArgs() { return {}; }
  static constexpr CORBA::ULong callTimeoutMs = 3000;
};
constexpr int kWarmUp = 20;

struct PathSample {
  using Type = VEQ::TimedPoseVel2DSeq;
  static constexpr const char* typeName = "TimedPoseVel2DSeq";
  static constexpr const char* peerIn = "pathIn";
  static constexpr const char* peerOut = "pathOut";
  static Type make(CORBA::ULong n) {
    Type s;
    s.data.length(n);
    for (CORBA::ULong i = 0; i < n; ++i) {
      s.data[i].pose.position.x = i;
      s.data[i].pose.position.y = -1.0 * i;
      s.data[i].velocities.vx = 0.5;
    }
    return s;
  }
  static CORBA::ULong length(const Type& s) { return s.data.length(); }
  static Type* echo(PortBench::Echo_ptr e, const Type& s) { return e->path(s); }
};

struct DoublesSample {
  using Type = RTC::TimedDoubleSeq;
  static constexpr const char* typeName = "TimedDoubleSeq";
  static constexpr const char* peerIn = "doublesIn";
  static constexpr const char* peerOut = "doublesOut";
  static Type make(CORBA::ULong n) {
    Type s;
    s.data.length(n);
    for (CORBA::ULong i = 0; i < n; ++i) s.data[i] = 0.25 * i;
    return s;
  }
  static CORBA::ULong length(const Type& s) { return s.data.length(); }
  static Type* echo(PortBench::Echo_ptr e, const Type& s) { return e->doubles(s); }
};

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Calls once() and adds how long it took to micros.
bool timeOnce(const std::function<bool()>& once, std::vector<double>& micros) {
  const auto begin = std::chrono::steady_clock::now();
  const bool ok = once();
  micros.push_back(
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
  return ok;
}

void echoFailed(benchmark::State& state) {
  state.SkipWithError("the echo did not return the sample");
}

// Untimed calls first, so that connections and storage exist; false (and the
// benchmark skipped) when one of them fails.
bool warmedUp(benchmark::State& state, const std::function<bool()>& once) {
  for (int i = 0; i < kWarmUp; ++i) {
    if (!once()) {
      echoFailed(state);
      return false;
    }
  }
  return true;
}

// Times each call of once() and reports median, p90 and faults per call.
void timeEach(benchmark::State& state, const std::function<bool()>& once) {
  if (!warmedUp(state, once)) return;
  std::vector<double> micros;
  const long faultsBefore = minorFaults();
  for (auto _ : state) {
    if (!timeOnce(once, micros)) {
      echoFailed(state);
      return;
    }
  }
  const long faults = minorFaults() - faultsBefore;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = medianOf(micros);
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
  state.counters["faults"] =
      static_cast<double>(faults) / static_cast<double>(std::max<std::size_t>(micros.size(), 1));
  state.SetItemsProcessed(state.iterations());
}

std::vector<std::string> withSpin(std::vector<std::string> args) {
  args.insert(args.begin(), "--spin");
  return args;
}

// Our OutPort -> peer's InPort, and (for the round trip) the peer's OutPort
// -> our InPort; the peer echoes every sample and polls without pausing.
template <class S, class T = Plain>
struct Link {
  porttest::PeerProcess peer{PORT_PEER_EXECUTABLE, g_orb, withSpin(T::peerArgs())};
  typename S::Type sent;
  typename S::Type received;
  RTC::OutPort<typename S::Type> out{"out", sent};
  RTC::InPort<typename S::Type> in{"in", received};

  explicit Link(bool echo) {
    const auto props = porttest::dataProps("flush", S::typeName);
    RTC::PortService_var peerIn = peer.port(S::peerIn);
    RTC::ConnectorProfile there = porttest::profile({out.getPortRef(), peerIn.in()}, props);
    out.getPortRef()->connect(there);
    if (!echo) return;
    RTC::PortService_var peerOut = peer.port(S::peerOut);
    RTC::ConnectorProfile back = porttest::profile({peerOut.in(), in.getPortRef()}, props);
    peerOut->connect(back);
  }
  ~Link() {
    out.shutdownPort();
    in.shutdownPort();
  }
};

template <class S>
void pushFlush(benchmark::State& state) {
  Link<S> link(false);
  link.sent = S::make(static_cast<CORBA::ULong>(state.range(0)));
  for (auto _ : state) {
    if (!link.out.write()) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations());
}

// One sample out through the link and back. Each sample carries its
// number, so that the one read back is known.
template <class S, class T>
bool echoedThrough(Link<S, T>& link, CORBA::ULong& number) {
  const CORBA::ULong length = S::length(link.sent);
  link.sent.tm.sec = ++number;
  if (!link.out.write()) return false;
  while (!link.in.isNew()) {
  }
  return link.in.read() && link.received.tm.sec == number && S::length(link.received) == length;
}

// sent to the echo server and returned.
template <class S>
bool echoedRaw(PortBench::Echo_ptr echo, const typename S::Type& sent) {
  typename S::Type* back = S::echo(echo, sent);
  const bool ok = S::length(*back) == S::length(sent);
  delete back;
  return ok;
}

template <class S, class T = Plain>
void roundTrip(benchmark::State& state) {
  Link<S, T> link(true);
  link.sent = S::make(static_cast<CORBA::ULong>(state.range(0)));
  CORBA::ULong number = 0;
  timeEach(state, [&] { return echoedThrough(link, number); });
}

struct EchoServer {
  porttest::PeerProcess process;
  PortBench::Echo_var echo;
  explicit EchoServer(const std::vector<std::string>& args)
      : process(PORT_ECHO_SERVER_EXECUTABLE, g_orb, args) {
    CORBA::Object_var object = process.object("echo");
    echo = PortBench::Echo::_narrow(object.in());
  }
};

template <class S, class T = Plain>
void rawEcho(benchmark::State& state) {
  EchoServer server(T::peerArgs());
  if (T::callTimeoutMs > 0) omniORB::setClientCallTimeout(server.echo.in(), T::callTimeoutMs);
  const typename S::Type sent = S::make(static_cast<CORBA::ULong>(state.range(0)));
  timeEach(state, [&] { return echoedRaw<S>(server.echo.in(), sent); });
}

template <class S>
void paired(benchmark::State& state) {
  Link<S> link(true);
  EchoServer server(Plain::peerArgs());
  link.sent = S::make(static_cast<CORBA::ULong>(state.range(0)));
  CORBA::ULong number = 0;
  const std::function<bool()> layerOnce = [&] { return echoedThrough(link, number); };
  const std::function<bool()> rawOnce = [&] { return echoedRaw<S>(server.echo.in(), link.sent); };
  if (!warmedUp(state, [&] { return layerOnce() && rawOnce(); })) return;
  std::vector<double> layer;
  std::vector<double> raw;
  bool layerFirst = true;
  for (auto _ : state) {
    const bool ok = layerFirst ? timeOnce(layerOnce, layer) && timeOnce(rawOnce, raw)
                               : timeOnce(rawOnce, raw) && timeOnce(layerOnce, layer);
    if (!ok) {
      echoFailed(state);
      return;
    }
    layerFirst = !layerFirst;
  }
  const double layerMedian = medianOf(layer);
  const double rawMedian = medianOf(raw);
  state.counters["layer_us"] = layerMedian;
  state.counters["raw_us"] = rawMedian;
  state.counters["ratio"] = layerMedian / rawMedian;
  state.SetItemsProcessed(state.iterations());
}

// Iterations as in the figures quoted: 2,000 round trips of a small sample,
// 300 of a large one.
constexpr int kSmall = 2000;
constexpr int kLarge = 300;

BENCHMARK_TEMPLATE(pushFlush, PathSample)
    ->Arg(1)
    ->Arg(100)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(roundTrip, PathSample)->Arg(1)->Arg(100)->Iterations(kSmall)->UseRealTime();
BENCHMARK_TEMPLATE(roundTrip, PathSample)->Arg(10000)->Iterations(kLarge)->UseRealTime();
BENCHMARK_TEMPLATE(rawEcho, PathSample)->Arg(1)->Arg(100)->Iterations(kSmall)->UseRealTime();
BENCHMARK_TEMPLATE(rawEcho, PathSample)->Arg(10000)->Iterations(kLarge)->UseRealTime();
BENCHMARK_TEMPLATE(rawEcho, PathSample, Bounded)
    ->Arg(1)
    ->Arg(100)
    ->Iterations(kSmall)
    ->UseRealTime();
BENCHMARK_TEMPLATE(roundTrip, DoublesSample)->Arg(1)->Iterations(kSmall)->UseRealTime();
BENCHMARK_TEMPLATE(roundTrip, DoublesSample)->Arg(65536)->Iterations(kLarge)->UseRealTime();
BENCHMARK_TEMPLATE(rawEcho, DoublesSample)->Arg(1)->Iterations(kSmall)->UseRealTime();
BENCHMARK_TEMPLATE(rawEcho, DoublesSample, Bounded)->Arg(1)->Iterations(kSmall)->UseRealTime();
BENCHMARK_TEMPLATE(rawEcho, DoublesSample)->Arg(65536)->Iterations(kLarge)->UseRealTime();
BENCHMARK_TEMPLATE(paired, PathSample)->Arg(1)->Arg(100)->Iterations(kSmall)->UseRealTime();
BENCHMARK_TEMPLATE(paired, PathSample)->Arg(10000)->Iterations(kLarge)->UseRealTime();
BENCHMARK_TEMPLATE(paired, DoublesSample)->Arg(1)->Iterations(kSmall)->UseRealTime();
BENCHMARK_TEMPLATE(paired, DoublesSample)->Arg(65536)->Iterations(kLarge)->UseRealTime();
BENCHMARK_TEMPLATE(roundTrip, PathSample, Tls)->Arg(1)->Arg(100)->Iterations(kSmall)->UseRealTime();
BENCHMARK_TEMPLATE(roundTrip, PathSample, Tls)->Arg(10000)->Iterations(kLarge)->UseRealTime();
BENCHMARK_TEMPLATE(rawEcho, PathSample, Tls)->Arg(1)->Arg(100)->Iterations(kSmall)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const itinerix::test::TempDir certificates;
  const itinerix::test::TestCertificates ca(certificates.path(), "port_bench");
  g_peerTls = {ca.caFile(), ca.issue("peer"), ca.passwordFile()};
  std::vector<std::string> orbArgs =
      itinerix::test::tlsArguments({ca.caFile(), ca.issue("port_bench"), ca.passwordFile()});
  orbArgs.insert(orbArgs.begin(), argv[0]);
  std::vector<char*> orbArgv;
  for (std::string& arg : orbArgs) orbArgv.push_back(&arg[0]);
  g_orb = portbench::initOrb(static_cast<int>(orbArgv.size()), orbArgv.data(), true);
  CORBA::Object_var root = g_orb->resolve_initial_references("RootPOA");
  PortableServer::POA_var poa = PortableServer::POA::_narrow(root);
  PortableServer::POAManager_var manager = poa->the_POAManager();
  manager->activate();
  RTC::detail::setOrb(g_orb, poa);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  RTC::detail::clearOrb();
  g_orb->destroy();
  return 0;
}
