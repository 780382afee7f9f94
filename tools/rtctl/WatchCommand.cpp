// clang-format off
#include "VEQ.hh"
#include <rtm/DataInPort.h>
// clang-format on

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "Commands.h"
#include "LocalConnection.h"
#include "RemoteComponent.h"
#include "RtctlError.h"
#include "SampleFormat.h"
#include "StopSignal.h"

namespace rtctl {
namespace {

// One watched output port: a local input port connected to it.
class Watch {
 public:
  virtual ~Watch() = default;
  // Prints every sample that has arrived, and copies it as a JSON line to
  // save when given; the number printed.
  virtual int drain(std::ostream& os, SampleFormat format, std::ostream* save) = 0;
  virtual RTC::PortBase& port() = 0;
  // Disconnects and shuts the port down; the object itself lives on until
  // the ORB has stopped (Session::keepUntilShutdown).
  virtual void close() = 0;
  // Total over all drains, compared with --count.
  int received = 0;
  std::string label;
  // Null until runWatch connects. close has to drop it while the port still exists: a derived
  // class's members are destroyed before this one.
  std::unique_ptr<LocalConnection> connection;
};

// m_port is bound to m_sample: each read overwrites it, so a sample is written out before the next
// read. m_sample is declared first because the port's constructor takes it.
template <typename Sample>
class TypedWatch : public Watch {
 public:
  TypedWatch() : m_port("watch", m_sample) { prepareLocalPort(m_port); }
  void close() override {
    // The connection goes first, so that disconnecting still finds a port that has not been shut
    // down.
    connection.reset();
    m_port.shutdownPort();
  }
  int drain(std::ostream& os, SampleFormat format, std::ostream* save) override {
    int count = 0;
    while (m_port.isNew()) {
      m_port.read();
      writeSample(os, format, label, m_sample);
      if (save != nullptr) writeSample(*save, SampleFormat::Json, label, m_sample);
      ++count;
    }
    return count;
  }
  RTC::PortBase& port() override { return m_port; }

 private:
  Sample m_sample;
  RTC::InPort<Sample> m_port;
};

// Closes every watch when the command ends, however it ends.
struct ClosingWatches {
  std::vector<std::shared_ptr<Watch>> watches;
  ~ClosingWatches() {
    for (const auto& watch : watches) watch->close();
  }
};

// A watch for the data type the port advertises; null for one rtctl cannot print.
std::unique_ptr<Watch> watchFor(const std::string& dataType) {
  // A type is accepted as a short name or as a full repository id, compared exactly.
  const auto is = [&dataType](const char* simple, const char* id) {
    return dataType == simple || dataType == id;
  };
  if (is("TimedString", "IDL:RTC/TimedString:1.0"))
    return std::make_unique<TypedWatch<RTC::TimedString>>();
  if (is("TimedPose2D", "IDL:VEQ/TimedPose2D:1.0"))
    return std::make_unique<TypedWatch<VEQ::TimedPose2D>>();
  if (is("TimedPose2DSeq", "IDL:VEQ/TimedPose2DSeq:1.0"))
    return std::make_unique<TypedWatch<VEQ::TimedPose2DSeq>>();
  if (is("TimedPoseVel2DSeq", "IDL:VEQ/TimedPoseVel2DSeq:1.0")) {
    return std::make_unique<TypedWatch<VEQ::TimedPoseVel2DSeq>>();
  }
  return nullptr;
}

// The stream prints 2.5 where std::to_string would give 2.500000.
std::string waitText(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

}  // namespace

// Parses the whole command line, connects a local port to each address in turn, then polls the
// ports until the count is met, a stop is requested or the wait is over.
void runWatch(Session& session, const Arguments& args) {
  Arguments addresses;
  // Zero means no limit, for count and for wait.
  int count = 0;
  double wait = 0;
  SampleFormat format = SampleFormat::Text;
  std::unique_ptr<std::ofstream> save;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--save") {
      if (i + 1 >= args.size())
        throw RtctlError(ExitStatus::Usage, "watch: --save needs a file name");
      // Opened while parsing and in append mode: an unwritable file fails before anything is
      // connected, and earlier lines stay.
      save = std::make_unique<std::ofstream>(args[++i], std::ios::app);
      if (!*save)
        throw RtctlError(ExitStatus::Usage, "watch --save: cannot write \"" + args[i] + "\"");
    } else if (args[i] == "--count" || args[i] == "--wait") {
      if (i + 1 >= args.size())
        throw RtctlError(ExitStatus::Usage, "watch: " + args[i] + " needs a value");
      const double value = parseNumber(args[i + 1], "watch " + args[i]);
      if (value < 0)
        throw RtctlError(ExitStatus::Usage, "watch " + args[i] + ": must not be negative");
      if (args[i] == "--count") {
        // The fraction is dropped: 2.7 asks for 2 samples.
        count = static_cast<int>(value);
      } else {
        wait = value;
      }
      ++i;
    } else if (args[i] == "--json") {
      format = SampleFormat::Json;
    } else if (args[i].rfind("--", 0) == 0) {
      throw RtctlError(ExitStatus::Usage, "watch: unknown option \"" + args[i] + "\"");
    } else {
      addresses.push_back(args[i]);
    }
  }
  // The upper limit is the actual number, so only the lower one can fail.
  requireCount("watch", addresses, 1, addresses.size());

  // Declared before the first connection, so a failure at the third address still closes the first
  // two.
  ClosingWatches open;
  std::vector<std::shared_ptr<Watch>>& watches = open.watches;
  for (const std::string& text : addresses) {
    const Address address = parseAddress(text);
    if (address.port.empty())
      throw RtctlError(ExitStatus::Usage, "watch: \"" + text + "\" names no port");
    const RemotePort remote = findPort(session.resolve(address), address.port);
    if (remote.portType != "DataOutPort") {
      throw RtctlError(ExitStatus::Failed,
                       text + " is a " + remote.portType + ", not an output port");
    }
    std::shared_ptr<Watch> watch = watchFor(remote.dataType);
    if (!watch)
      throw RtctlError(ExitStatus::Failed,
                       text + " carries " + remote.dataType + ", which rtctl cannot print");
    // Kept and listed before connecting: from then on the component may call into the port, and if
    // LocalConnection throws, open still closes the watch.
    session.keepUntilShutdown(watch);
    watches.push_back(watch);
    watch->label = remote.name;
    watch->connection = std::make_unique<LocalConnection>(watch->port(), remote, text);
  }
  // On stderr, so that this line does not mix with the samples on standard output.
  std::cerr << "rtctl: watching";
  for (const std::string& text : addresses) std::cerr << " " << text;
  std::cerr << std::endl;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
  while (true) {
    // Every watch must reach the count: with --count 3, totals of 5 and 2 go on, 5 and 3 end. With
    // count 0 this stays false.
    bool done = count > 0;
    for (const auto& watch : watches) {
      watch->received += watch->drain(std::cout, format, save.get());
      if (watch->received < count) done = false;
    }
    // Tested after draining, so samples already there are printed first. A stop request returns
    // normally, even below the count.
    if (done || stopRequested()) break;
    if (wait > 0 && std::chrono::steady_clock::now() >= deadline) {
      // Without a count, running out of time is the normal end.
      if (count == 0) break;
      std::string missing;
      for (const auto& watch : watches) {
        if (watch->received < count)
          missing += " " + watch->label + " (" + std::to_string(watch->received) + ")";
      }
      throw RtctlError(ExitStatus::Failed,
                       "watch: fewer than " + std::to_string(count) + " samples within " +
                           waitText(wait) + " s on" + missing + "; the component sends them to " +
                           session.options().endpoint +
                           ", which must reach this host from the component's (--endpoint)");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace rtctl
