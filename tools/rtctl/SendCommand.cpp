// clang-format off
#include "VEQ.hh"
#include <rtm/DataOutPort.h>
// clang-format on

#include <chrono>
#include <iostream>
#include <thread>

#include "Commands.h"
#include "LocalConnection.h"
#include "PoseArgument.h"
#include "RemoteComponent.h"
#include "RtctlError.h"
#include "StopSignal.h"

namespace rtctl {
namespace {

// The component and its input port; defaultPort when the address names none.
struct Target {
  Address address;
  RemotePort port;
  std::string label;
};

Target targetOf(Session& session, const std::string& text, const std::string& defaultPort) {
  Target target;
  target.address = parseAddress(text);
  if (target.address.port.empty()) target.address.port = defaultPort;
  target.port = findPort(session.resolve(target.address), target.address.port);
  target.label = target.address.text();
  if (target.port.portType != "DataInPort") {
    throw RtctlError(ExitStatus::Failed,
                     target.label + " is a " + target.port.portType + ", not an input port");
  }
  return target;
}

// The local port and the variable it sends.
template <typename Sample>
struct LocalOutPort {
  Sample value;
  RTC::OutPort<Sample> port{"send", value};
};

// One sample through a connection of its own, in the remote buffer when
// write() returns. The connection is kept for hold seconds afterwards: a
// middleware that keeps one buffer per connection drops unread samples with
// the connection, so the component must get a cycle to read it first.
template <typename Sample>
void sendOnce(Session& session, const Target& target, const Sample& sample, double hold) {
  auto local = std::make_shared<LocalOutPort<Sample>>();
  session.keepUntilShutdown(local);
  local->value = sample;
  prepareLocalPort(local->port);
  {
    LocalConnection connection(local->port, target.port, target.label);
    setTimestamp(local->value);
    if (!local->port.write()) {
      throw RtctlError(ExitStatus::Failed, target.label + " did not accept the sample");
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(hold);
    while (std::chrono::steady_clock::now() < until && !stopRequested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  local->port.shutdownPort();
}

// Splits "--hold SECONDS" off the arguments.
double takeHold(Arguments& args, const std::string& command) {
  double hold = 1.0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--hold") continue;
    if (i + 1 >= args.size())
      throw RtctlError(ExitStatus::Usage, command + ": --hold needs a number of seconds");
    hold = parseNumber(args[i + 1], command + " --hold");
    if (hold < 0) throw RtctlError(ExitStatus::Usage, command + " --hold: must not be negative");
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    break;
  }
  return hold;
}

}  // namespace

void runSendStart(Session& session, const Arguments& given) {
  Arguments args = given;
  const double hold = takeHold(args, "send-start");
  requireCount("send-start", args, 2, 2);
  VEQ::TimedPose2D sample;
  sample.data = parsePose(args[1]);
  const Target target = targetOf(session, args[0], "start");
  sendOnce(session, target, sample, hold);
  std::cout << "sent to " << target.label << ": ( " << sample.data.position.x << ", "
            << sample.data.position.y << " ) heading " << sample.data.heading << std::endl;
}

void runSendGoal(Session& session, const Arguments& given) {
  Arguments args = given;
  const double hold = takeHold(args, "send-goal");
  requireCount("send-goal", args, 2, args.size() < 2 ? 2 : args.size());
  VEQ::TimedPose2DSeq sample;
  const bool empty = args[1] == "--empty";
  if (empty) {
    requireCount("send-goal", args, 2, 2);
  } else {
    sample.data.length(static_cast<CORBA::ULong>(args.size() - 1));
    for (std::size_t i = 1; i < args.size(); ++i)
      sample.data[static_cast<CORBA::ULong>(i - 1)] = parsePose(args[i]);
  }
  const Target target = targetOf(session, args[0], "goal");
  sendOnce(session, target, sample, hold);
  std::cout << "sent to " << target.label << ": " << sample.data.length() << " goal poses"
            << std::endl;
}

}  // namespace rtctl
