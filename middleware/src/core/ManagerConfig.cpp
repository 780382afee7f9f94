/*
 * Turns the command line, the environment and a configuration file into the manager's properties,
 * and rejects bad input with a text for the user. parseCommandLine() only collects; loadConfig()
 * then layers the values, each over the last: built-in defaults, one file, the -o, -a and -d
 * settings in the order given, and the -p port. Rates and the data type style are checked last, on
 * the merged result. The parsing and loading functions report failure by returning false and
 * filling error; failStartup() is where the process ends.
 */
#include "ManagerConfig.h"

#include <coil/stringutil.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "GiopBufferSize.h"
#include "RateText.h"
#include "common/HostPort.h"
#include "common/InputLimits.h"
#include "common/PropertiesText.h"
#include "ports/DataTypeName.h"

namespace RTC {
namespace core {
namespace {

const char* const kUsage = "usage: [-f file] [-o \"key: value\"]... [-p port] [-a] [-d] [-i]";

// Keys and values alternate, so an entry must be added or removed as a pair; one string too few
// would turn every later key into a value.
const char* kDefaults[] = {"corba.nameservers",
                           "localhost",
                           "corba.endpoints",
                           "",
                           "corba.args",
                           "",
                           "corba.master_manager",
                           "localhost:2810",
                           kGiopBufferSizeKey,
                           kDefaultGiopBufferSize,
                           "corba.nameservice.replace_endpoint",
                           "NO",
                           "naming.enable",
                           "YES",
                           "naming.type",
                           "corba",
                           "naming.formats",
                           "%h.host_cxt/%n.rtc",
                           "naming.update.enable",
                           "YES",
                           "naming.update.interval",
                           "10.0",
                           "exec_cxt.periodic.type",
                           "PeriodicExecutionContext",
                           "exec_cxt.periodic.rate",
                           "1000",
                           "exec_cxt.sync_transition",
                           "YES",
                           "exec_cxt.transition_timeout",
                           "0.5",
                           "logger.enable",
                           "YES",
                           "logger.file_name",
                           "stderr",
                           "logger.log_level",
                           "WARN",
                           "logger.date_format",
                           "%b %d %H:%M:%S.%Q",
                           "manager.name",
                           "manager",
                           "manager.instance_name",
                           "manager",
                           "manager.naming_formats",
                           "%h.host_cxt/%n.mgr",
                           "manager.is_master",
                           "NO",
                           "manager.corba_servant",
                           "YES",
                           "manager.shutdown_on_nortcs",
                           "YES",
                           "manager.components.naming_policy",
                           "process_unique",
                           "manager.components.precreate",
                           "",
                           "manager.components.preactivation",
                           "",
                           "manager.modules.load_path",
                           "./",
                           "manager.modules.abs_path_allowed",
                           "NO",
                           "manager.modules.download_allowed",
                           "NO",
                           "manager.modules.preload",
                           "",
                           "timer.enable",
                           "YES",
                           "timer.tick",
                           "0.1",
                           ""};

// Tried in order when neither -f nor RTC_MANAGER_CONFIG names a file; the first that exists is the
// only one read.
const char* const kSearchPath[] = {"./rtc.conf", "/etc/rtc.conf", "/etc/rtc/rtc.conf",
                                   "/usr/local/etc/rtc.conf", "/usr/local/etc/rtc/rtc.conf"};

bool exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// "key:value" or "key: value"; the first ':' separates.
bool parseSetting(const std::string& text, std::pair<std::string, std::string>& setting,
                  std::string& error) {
  // Only the first colon counts: "corba.nameservers: localhost:2809" gives the value
  // "localhost:2809".
  const std::string::size_type colon = text.find(':');
  error = "option -o \"" + detail::shortened(text) + "\": ";
  if (colon == std::string::npos) {
    error += "expected \"key: value\"";
    return false;
  }
  // Split first, unescape second: the separator is sought in the text as typed. Blanks are trimmed
  // last, so those that unescaping produces at either end go as well.
  std::string key = coil::unescape(text.substr(0, colon));
  std::string value = coil::unescape(text.substr(colon + 1));
  coil::eraseBothEndsBlank(key);
  coil::eraseBothEndsBlank(value);
  if (key.empty()) {
    error += "expected \"key: value\"";
    return false;
  }
  const std::string problem = detail::entryProblem(key, value.size());
  if (!problem.empty()) {
    error += problem;
    return false;
  }
  setting = std::make_pair(key, value);
  return true;
}

// Every entry of the text, or false with the first one that breaks a bound.
bool readEntries(std::istream& in, const std::string& path,
                 std::vector<std::pair<std::string, std::string>>& entries, std::string& error) {
  // Collects without touching any properties, so that a bad line late in the text leaves those of
  // the caller unchanged.
  coil::detail::PropertiesTextReader reader(in);
  coil::detail::TextEntry entry;
  while (reader.next(entry)) {
    if (entry.key.empty()) continue;
    std::string problem = detail::entryProblem(entry.key, entry.value.size());
    // The + 1 counts the entry about to be added, so the bound is checked before the list grows. A
    // repeated key counts each time, an empty one not at all.
    if (problem.empty())
      problem = detail::countProblem("entries", entries.size() + 1, detail::kMaxProperties);
    if (!problem.empty()) {
      error = "\"" + path + "\" line " + std::to_string(entry.line) + ": " + problem;
      return false;
    }
    entries.emplace_back(std::move(entry.key), std::move(entry.value));
  }
  return true;
}

bool parsePort(const std::string& text, std::string& port) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // Five digits at most, so atoi() cannot overflow: 65535 passes, 65536 fails, 0 is allowed. The
  // port stays text, with leading zeros if it had them.
  if (std::atoi(text.c_str()) > 65535) return false;
  port = text;
  return true;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, CommandLine& commandLine, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] != nullptr ? argv[i] : "";
    if (arg == "-h" || arg == "--help") {
      // Help ends the parsing, so arguments after it are not checked, while a mistake before it is
      // still reported.
      commandLine.help = true;
      return true;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      error = "unexpected argument \"" + detail::shortened(arg) + "\" (" + kUsage + ")";
      return false;
    }
    const char option = arg[1];
    const bool takesValue = option == 'f' || option == 'o' || option == 'p' || option == 'l';
    const bool known = takesValue || option == 'a' || option == 'd' || option == 'i';
    // Flags cannot be joined: -ad is refused as unknown rather than read as -a -d.
    if (!known || (!takesValue && arg.size() > 2)) {
      error = "unknown option \"" + detail::shortened(arg) + "\" (" + kUsage + ")";
      return false;
    }
    std::string value;
    if (takesValue) {
      // -p2810 and -p 2810 mean the same. The separate form takes the next argument whatever it
      // looks like, even with a leading dash, and ++i keeps the loop from reading it again.
      if (arg.size() > 2) {
        value = arg.substr(2);
      } else if (i + 1 < argc && argv[i + 1] != nullptr) {
        value = argv[++i];
      } else {
        error = "option -" + std::string(1, option) + " needs an argument (" + kUsage + ")";
        return false;
      }
    }
    switch (option) {
      case 'f':
        commandLine.configFile = value;
        break;
      case 'o': {
        std::pair<std::string, std::string> setting;
        if (!parseSetting(value, setting, error)) return false;
        // Also clears the prefix that parseSetting() leaves in error when it succeeds; empty text
        // means the count is within bounds.
        error = detail::countProblem("settings", commandLine.overrides.size() + 1,
                                     detail::kMaxProperties);
        if (!error.empty()) return false;
        commandLine.overrides.push_back(setting);
        break;
      }
      case 'p': {
        std::string port;
        if (!parsePort(value, port)) {
          error = "option -p \"" + detail::shortened(value) +
                  "\": expected a port number from 0 to 65535";
          return false;
        }
        commandLine.port = port;
        break;
      }
      case 'a':
        // Kept in the same list as the -o settings, so the later one wins: -a followed by -o
        // "manager.corba_servant: YES" ends with YES.
        commandLine.overrides.emplace_back("manager.corba_servant", "NO");
        break;
      case 'd':
        commandLine.overrides.emplace_back("manager.is_master", "YES");
        break;
      case 'i':
        commandLine.ignoreMissingFile = true;
        break;
      case 'l':
        break;  // legacy option, accepted and ignored
    }
  }
  return true;
}

// The search path and the options are spelled out by hand here, so a change to kSearchPath or
// parseCommandLine() has to be repeated.
std::string managerHelp(const std::string& program) {
  return "usage: " + program +
         " [-f FILE] [-o \"KEY: VALUE\"]... [-p PORT] [-a] [-d] [-i]\n"
         "  -f FILE          configuration file; without -f: $RTC_MANAGER_CONFIG, else the first\n"
         "                   of ./rtc.conf, /etc/rtc.conf, /etc/rtc/rtc.conf,\n"
         "                   /usr/local/etc/rtc.conf, /usr/local/etc/rtc/rtc.conf that exists\n"
         "  -o \"KEY: VALUE\"  one setting over the file's (repeatable), for example\n"
         "                   -o \"exec_cxt.periodic.rate: 20\" or -o \"naming.enable: NO\"\n"
         "  -p PORT          port of the configured TCP endpoints (their hosts stay)\n"
         "  -a               no manager object (manager.corba_servant: NO)\n"
         "  -d               a master manager (manager.is_master: YES)\n"
         "  -i               a configuration file named by -f or $RTC_MANAGER_CONFIG may be "
         "missing\n"
         "  -h, --help       this text\n";
}

coil::Properties defaultConfig() {
  coil::Properties config;
  config.setDefaults(kDefaults);
  return config;
}

bool loadPropertiesFile(const std::string& path, coil::Properties& prop, std::string& error) {
  struct stat info;
  // Checked before opening: opening a named pipe could block for ever, and the size limit must
  // hold before anything is read.
  if (::stat(path.c_str(), &info) != 0) {
    error = "cannot read \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "cannot read \"" + path + "\": not a regular file";
    return false;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > detail::kMaxConfigFileBytes) {
    error = "\"" + path + "\": " + std::to_string(info.st_size) + " bytes (at most " +
            std::to_string(detail::kMaxConfigFileBytes) + ")";
    return false;
  }
  std::ifstream in(path.c_str());
  if (!in) {
    error = "cannot read \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  if (!loadPropertiesText(in, path, prop, error)) return false;
  // A read error ends the input just as the end of the file does, so without this check a
  // half-read file would pass. prop already has the entries read so far; the caller must discard
  // it on failure.
  if (in.bad()) {
    error = "cannot read \"" + path + "\": read error";
    return false;
  }
  return true;
}

bool loadPropertiesText(std::istream& in, const std::string& name, coil::Properties& prop,
                        std::string& error) {
  std::vector<std::pair<std::string, std::string>> entries;
  if (!readEntries(in, name, entries, error)) return false;
  // Set in file order, so the last of several lines with the same key wins.
  for (const auto& entry : entries) prop.setProperty(entry.first, entry.second);
  return true;
}

bool loadConfig(const CommandLine& commandLine, coil::Properties& config, std::string& usedFile,
                std::string& error) {
  config = defaultConfig();
  std::string file = commandLine.configFile;
  bool named = !file.empty();
  if (!named) {
    const char* env = std::getenv("RTC_MANAGER_CONFIG");
    if (env != nullptr && *env != '\0') {
      file = env;
      named = true;
    }
  }
  if (!named) {
    for (const char* candidate : kSearchPath) {
      if (exists(candidate)) {
        file = candidate;
        break;
      }
    }
  }
  usedFile.clear();
  if (!file.empty()) {
    std::string reason;
    // -i excuses only a file named by -f or the environment that does not exist. One that is there
    // but unreadable, too large or malformed still stops the start, and usedFile stays empty
    // whenever no file was loaded.
    if (loadPropertiesFile(file, config, reason)) {
      usedFile = file;
    } else if (!(named && commandLine.ignoreMissingFile && !exists(file))) {
      error = "configuration file: " + reason;
      return false;
    }
  }
  for (const auto& setting : commandLine.overrides)
    config.setProperty(setting.first, setting.second);
  if (!commandLine.port.empty()) {
    // Done after the overrides so that -p also reaches endpoints given with -o. The singular key
    // is consulted only if the plural one is empty, and the result is stored under the plural.
    std::string endpoints = config.getProperty("corba.endpoints");
    if (endpoints.empty()) endpoints = config.getProperty("corba.endpoint");
    config.setProperty("corba.endpoints", endpointsWithPort(endpoints, commandLine.port));
  }
  // Rates of the manager's contexts and of those given per component type or
  // instance (the "<category>.<type>." and "<instance>." prefixes).
  const std::string rateSuffix = std::string(".") + kRateKey;
  // Checked on the merged values: a bad rate in the file does no harm if -o replaces it. An empty
  // rate is accepted here.
  for (const std::string& key : config.propertyNames()) {
    // The size test keeps the start position passed to compare() from wrapping below zero for
    // short keys.
    const bool rateKey = key == kRateKey || (key.size() > rateSuffix.size() &&
                                             key.compare(key.size() - rateSuffix.size(),
                                                         rateSuffix.size(), rateSuffix) == 0);
    const std::string text = rateKey ? config.getProperty(key) : std::string();
    double rate = 0.0;
    if (!text.empty() && !parseRate(text, rate)) {
      error = badRateText(key, text);
      return false;
    }
  }
  const std::string& style = config.getProperty(ports::kDataTypeStyleKey);
  ports::DataTypeStyle parsed;
  if (!style.empty() && !ports::parseDataTypeStyle(style, parsed)) {
    error = std::string(ports::kDataTypeStyleKey) + ": \"" + style +
            "\" is neither name nor repository_id";
    return false;
  }
  return true;
}

std::string endpointsWithPort(const std::string& endpoints, const std::string& port) {
  // With port 3000, "host1:2810,giop:unix:/tmp/x" becomes "host1:3000,giop:unix:/tmp/x", and "all"
  // becomes ":3000,all".
  std::vector<std::string> result;
  bool anyTcp = false;
  for (const std::string& endpoint : coil::split(endpoints, ",", true)) {
    const detail::HostPort address = detail::splitHostPort(endpoint);
    // An endpoint without a recognised transport counts as TCP unless it starts with giop:, which
    // marks some other form that must stay as written.
    const bool plainTcp = address.transport.empty() ? endpoint.compare(0, 5, "giop:") != 0
                                                    : address.transport == "giop:tcp:";
    if (endpoint == "all" || !plainTcp) {
      result.push_back(endpoint);  // not a plain TCP address
      continue;
    }
    result.push_back(address.transport + detail::joinHostPort(address.host, port));
    anyTcp = true;
  }
  // With nothing to rewrite, an endpoint without a host is added so that the port still takes
  // effect. An empty setting ends here too and gives ":3000".
  if (!anyTcp) result.insert(result.begin(), ":" + port);
  std::string joined;
  for (const std::string& endpoint : result) joined += (joined.empty() ? "" : ",") + endpoint;
  return joined;
}

bool isYes(const std::string& value) {
  // normalize() works in place, hence the copy. Anything but the four words below, empty text
  // included, counts as no.
  std::string text = value;
  coil::normalize(text);
  return text == "yes" || text == "true" || text == "on" || text == "1";
}

// Does not return; Manager::init() relies on that and has no return of its own after the calls.
void failStartup(const std::string& program, const std::string& message) {
  std::cerr << program << ": " << message << std::endl;
  std::exit(EXIT_FAILURE);
}

}  // namespace core
}  // namespace RTC
