// rtctl: list, inspect, connect, drive and feed RT-components from the shell.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "Address.h"
#include "Commands.h"
#include "CorbaFailure.h"
#include "RtctlError.h"
#include "Session.h"
#include "StopSignal.h"
#include "TlsOptions.h"
#include "Usage.h"

namespace {

using rtctl::ExitStatus;
using rtctl::RtctlError;

// The session options given before the command word, then the command and its own arguments. When
// help is set, parsing stopped there, so the other fields may be unfinished.
struct CommandLine {
  rtctl::SessionOptions options;
  std::string command;
  rtctl::Arguments args;
  bool help = false;
};

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool nsFromEnvironment = false;
  if (const char* ns = std::getenv("RTCTL_NS")) {
    // An empty RTCTL_NS counts as unset and leaves the default name server in place. The flag only
    // selects which source, RTCTL_NS or --ns, is passed to checkNameServer.
    nsFromEnvironment = *ns != '\0';
    if (nsFromEnvironment) line.options.nameServer = ns;
  }
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      line.help = true;
      return line;
    }
    if (arg == "-f" || arg == "-o") {
      if (i + 1 >= argc) throw RtctlError(ExitStatus::Usage, arg + " needs a value");
      if (arg == "-f") {
        rtctl::addTlsSettingsFromFile(argv[++i], line.options.tls);
      } else {
        rtctl::addTlsSetting(argv[++i], line.options.tls);
      }
      continue;
    }
    // The first word not starting with "--" is the command. Later words go to it unread, which is
    // how "--hold" reaches the send commands. A word like "-x" also stops the loop and is then
    // refused by knownCommand.
    if (arg.rfind("--", 0) != 0) break;
    if (arg != "--ns" && arg != "--endpoint" && arg != "--timeout") {
      throw RtctlError(ExitStatus::Usage, "unknown option \"" + arg + "\" (see rtctl --help)");
    }
    if (i + 1 >= argc) throw RtctlError(ExitStatus::Usage, arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--ns") {
      line.options.nameServer = value;
      nsFromEnvironment = false;
    } else if (arg == "--endpoint") {
      line.options.endpoint = value;
    } else {
      line.options.callTimeout = rtctl::parseNumber(value, "--timeout");
      if (line.options.callTimeout <= 0)
        throw RtctlError(ExitStatus::Usage, "--timeout: must be positive");
    }
  }
  // Runs after the loop so that the final value is checked, be it from the environment, --ns or
  // the default.
  rtctl::checkNameServer(line.options.nameServer, nsFromEnvironment ? "RTCTL_NS" : "--ns");
  if (i >= argc) throw RtctlError(ExitStatus::Usage, "no command (see rtctl --help)");
  line.command = argv[i++];
  for (; i < argc; ++i) line.args.emplace_back(argv[i]);
  return line;
}

// Runs the one command that matches. A name without a match returns having done nothing, so main
// asks knownCommand first. Both lists must hold the same names: a command listed only there would
// exit with 0 without any effect.
void dispatch(rtctl::Session& session, const CommandLine& line) {
  const std::string& c = line.command;
  if (c == "list") return rtctl::runList(session, line.args);
  if (c == "show") return rtctl::runShow(session, line.args);
  if (c == "connect") return rtctl::runConnect(session, line.args);
  if (c == "disconnect") return rtctl::runDisconnect(session, line.args);
  if (c == "activate" || c == "deactivate" || c == "reset")
    return rtctl::runTransition(session, c, line.args);
  if (c == "set") return rtctl::runSet(session, line.args);
  if (c == "send-start") return rtctl::runSendStart(session, line.args);
  if (c == "send-goal") return rtctl::runSendGoal(session, line.args);
  if (c == "watch") return rtctl::runWatch(session, line.args);
  if (c == "exit") return rtctl::runExit(session, line.args);
}

bool knownCommand(const std::string& c) {
  for (const char* known : {"list", "show", "connect", "disconnect", "activate", "deactivate",
                            "reset", "set", "send-start", "send-goal", "watch", "exit"}) {
    if (c == known) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const CommandLine line = parseCommandLine(argc, argv);
    if (line.help) {
      std::cout << rtctl::kUsage;
      return 0;
    }
    // Refused before a Session exists, so a mistyped command starts no middleware.
    if (!knownCommand(line.command)) {
      throw RtctlError(ExitStatus::Usage,
                       "unknown command \"" + line.command + "\" (see rtctl --help)");
    }
    {
      // The inner block ends the session, and with it the middleware, before endIfStopped runs. On
      // an exception, unwinding does the same before the handler is entered.
      rtctl::Session session(line.options);
      rtctl::installStopSignal();
      dispatch(session, line);
    }
    rtctl::endIfStopped();
    return 0;
  } catch (const RtctlError& e) {
    // RtctlError is itself a std::exception, so its handler has to stand before the general one to
    // keep the status.
    std::cerr << "rtctl: " << e.what() << std::endl;
    rtctl::endIfStopped();
    return static_cast<int>(e.status());
  } catch (const CORBA::Exception& e) {
    // A remote failure outside the commands' own translation.
    std::cerr << "rtctl: " << rtctl::describe(e) << std::endl;
    return static_cast<int>(ExitStatus::Unreachable);
  } catch (const std::exception& e) {
    std::cerr << "rtctl: " << e.what() << std::endl;
    return static_cast<int>(ExitStatus::Failed);
  }
}
