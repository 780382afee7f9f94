// The manager's configuration: command line, built-in defaults, the
// configuration file and the settings derived from it.
#ifndef RTM_SRC_CORE_MANAGERCONFIG_H
#define RTM_SRC_CORE_MANAGERCONFIG_H

#include <coil/Properties.h>

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace RTC {
namespace core {

struct CommandLine {
  std::string configFile;          // -f; empty when not given
  bool ignoreMissingFile = false;  // -i
  // -o, -a and -d as key/value settings, in command-line order.
  std::vector<std::pair<std::string, std::string>> overrides;
  // -p; empty when not given. It replaces the port of the configured TCP
  // endpoints after the overrides, keeping their hosts.
  std::string port;
  bool help = false;  // -h or --help: the rest of the command line is not read
};

// The text -h prints: the options the manager takes, for program.
std::string managerHelp(const std::string& program);

// endpoints (a corba.endpoints value) with every plain TCP endpoint's port
// replaced by port; ":<port>" when it names none.
std::string endpointsWithPort(const std::string& endpoints, const std::string& port);

// False with a one-line reason for an unknown option, a missing option
// argument, a malformed -o setting, a bad -p port or a stray argument.
bool parseCommandLine(int argc, char** argv, CommandLine& commandLine, std::string& error);

// Built-in defaults, stored as default values.
coil::Properties defaultConfig();

// Defaults, then the configuration file (-f, else $RTC_MANAGER_CONFIG, else
// the first of ./rtc.conf, /etc/rtc.conf, /etc/rtc/rtc.conf,
// /usr/local/etc/rtc.conf, /usr/local/etc/rtc/rtc.conf that exists), then
// the command-line settings. False with a reason when a named file cannot be
// read (unless -i was given). usedFile is the file read, or empty.
bool loadConfig(const CommandLine& commandLine, coil::Properties& config, std::string& usedFile,
                std::string& error);

// Reads a "key: value" file into prop. False with a reason when the file
// does not exist, is not a regular file or cannot be read.
bool loadPropertiesFile(const std::string& path, coil::Properties& prop, std::string& error);

// The same for text in a stream; name stands for it in messages. An entry
// beyond a bound of common/InputLimits.h refuses the whole text: false with
// the reason, and prop unchanged.
bool loadPropertiesText(std::istream& in, const std::string& name, coil::Properties& prop,
                        std::string& error);

// Applies logger.*: logger.enable, logger.file_name (comma-separated;
// "stdout", "stderr" or a path in which %p stands for the process id),
// logger.log_level, logger.date_format. Problems are reported on stderr and
// the affected setting keeps its default.
void configureLogger(const coil::Properties& config);

// Ends a start-up that cannot go on: "program: message" on stderr, exit
// status 1.
[[noreturn]] void failStartup(const std::string& program, const std::string& message);

// Whether a YES/NO style setting is YES (case-insensitive, "true", "on", "1"
// accepted too).
bool isYes(const std::string& value);

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_MANAGERCONFIG_H
