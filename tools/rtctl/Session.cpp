/*
 * Starts the middleware for one command, finds components through naming services and shuts
 * everything down again. The constructor passes the options to the manager as command-line
 * settings. resolve then turns an address into an object reference, with naming supplying a
 * checked client for the server concerned. Those clients are cached, and objects given to
 * keepUntilShutdown live until the destructor has shut the manager down.
 */
#include "Session.h"

#include <cmath>
#include <string>
#include <vector>

#include "CorbaFailure.h"
#include "LocalAddress.h"
#include "NameTree.h"
#include "RtctlError.h"

namespace rtctl {
namespace {

// 2.5 seconds becomes "2500"; lround picks the nearest whole millisecond.
std::string milliseconds(double seconds) {
  return std::to_string(static_cast<long>(std::lround(seconds * 1000)));
}

}  // namespace

Session::Session(const SessionOptions& options) : m_options(options) {
  // Components on other hosts call the local ports back at this address.
  if (m_options.endpoint.empty()) m_options.endpoint = localAddressToward(m_options.nameServer);
  // Loopback is the last resort when no route to the name server is found; it can be reached from
  // this host only.
  if (m_options.endpoint.empty()) m_options.endpoint = "127.0.0.1";
  // No rtc.conf of the working directory: the tool registers nothing, runs
  // no component and must not inherit a component's settings.
  std::vector<std::string> settings = {
      "naming.enable: NO",
      "manager.corba_servant: NO",
      "manager.shutdown_on_nortcs: NO",
      "timer.enable: NO",
      "logger.log_level: ERROR",
      "corba.endpoints: " + m_options.endpoint,
      // Every remote call is bounded, so that a hung peer cannot hang the tool.
      "corba.args: -ORBclientCallTimeOutPeriod " + milliseconds(options.callTimeout) +
          " -ORBgiopMaxMsgSize 67108864",
      "corba.nameservers: " + options.nameServer,
  };
  settings.insert(settings.end(), options.tls.begin(), options.tls.end());
  // A file that cannot exist, and -i to accept that: no configuration file.
  std::vector<std::string> args = {"rtctl", "-i", "-f", "/dev/null/rtctl.conf"};
  for (const std::string& setting : settings) {
    args.push_back("-o");
    args.push_back(setting);
  }
  // The pointers lead into the strings of args, so args must not change once they are taken. The
  // closing null is not part of the count passed to init.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  m_manager = RTC::Manager::init(static_cast<int>(args.size()), argv.data());
  if (!m_manager->activateManager()) {
    throw RtctlError(ExitStatus::Failed, "the middleware cannot be started");
  }
  // true asks for the non-blocking form, so the constructor returns while the ORB serves calls in
  // the background.
  m_manager->runManager(true);
}

Session::~Session() {
  // The order matters: naming clients go while the ORB still exists, and kept objects such as
  // ports go last, once the manager has been shut down.
  m_namings.clear();
  if (m_manager != nullptr) m_manager->shutdown();
  m_kept.clear();
}

void Session::keepUntilShutdown(std::shared_ptr<void> object) {
  m_kept.push_back(std::move(object));
}

CORBA::ORB_ptr Session::orb() { return m_manager->theORB(); }

std::string Session::nameServerOf(const Address& address) const {
  return address.nameServer.empty() ? m_options.nameServer : address.nameServer;
}

RTC::CorbaNaming& Session::naming(const std::string& nameServer) {
  auto found = m_namings.find(nameServer);
  if (found != m_namings.end()) return *found->second;
  auto naming = std::make_unique<RTC::CorbaNaming>(orb());
  const std::string what = "naming service " + nameServer;
  guarded(what, [&] {
    naming->init(nameServer.c_str());
    return 0;
  });
  if (!guarded(what, [&] { return naming->isAlive(); })) {
    throw RtctlError(ExitStatus::Unreachable,
                     what + " does not answer (start omniNames or give --ns HOST:PORT)");
  }
  // Stored only after the check, so a server that failed is tried afresh on the next call.
  return *m_namings.emplace(nameServer, std::move(naming)).first->second;
}

ResolvedComponent Session::resolve(const Address& address) {
  const std::string nameServer = nameServerOf(address);
  RTC::CorbaNaming& names = naming(nameServer);
  ResolvedComponent result;
  // A full path is used as given. A bare name such as "Itinerix0" is searched for in the whole
  // listing and must match exactly one leaf of kind "rtc"; none or several end as NotFound.
  if (address.isPath()) {
    result.path = address.name;
  } else {
    std::vector<std::string> matches;
    for (const NameEntry& entry :
         guarded("listing " + nameServer, [&] { return listLeaves(names); })) {
      if (entry.kind == "rtc" && entry.id == address.name) matches.push_back(entry.path);
    }
    if (matches.empty()) {
      throw RtctlError(ExitStatus::NotFound, "no component \"" + address.name +
                                                 "\" in the naming service at " + nameServer);
    }
    if (matches.size() > 1) {
      std::string list;
      for (const std::string& match : matches) list += "\n  " + match;
      throw RtctlError(ExitStatus::NotFound,
                       "\"" + address.name + "\" is ambiguous; give one of the full names:" + list);
    }
    result.path = matches.front();
  }
  CORBA::Object_var object;
  try {
    object = names.resolve(result.path.c_str());
  } catch (const CosNaming::NamingContext::NotFound&) {
    // Caught ahead of its base CORBA::Exception, so that a missing name is not reported as
    // Unreachable.
    throw RtctlError(ExitStatus::NotFound,
                     "no \"" + result.path + "\" in the naming service at " + nameServer);
  } catch (const CORBA::Exception& e) {
    throw RtctlError(ExitStatus::Unreachable, "resolving " + result.path + ": " + describe(e));
  }
  result.object = guarded(result.path, [&] { return RTC::RTObject::_narrow(object.in()); });
  // Narrowing gives nil, not an exception, for an object of another interface.
  if (CORBA::is_nil(result.object)) {
    throw RtctlError(ExitStatus::NotFound, result.path + " is not an RT-component");
  }
  return result;
}

}  // namespace rtctl
