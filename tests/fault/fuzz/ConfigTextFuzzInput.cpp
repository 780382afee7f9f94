/*
 * Feeds one fuzz input to the configuration loader or to the command-line parser and collects the
 * rules the outcome breaks. The first octet picks the path and the remaining octets are the text.
 * On both paths a refusal goes through the same check of its error message, while accepted input
 * is compared with a second, independent record of what was given: a separate parse of the text,
 * or a map of the settings. The builders at the end write the layout that the entry point reads,
 * so seeds and hand-made inputs pass through the same split.
 */
#include "ConfigTextFuzzInput.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "Violations.h"
#include "core/ManagerConfig.h"

namespace itinerix {
namespace fuzz {
namespace {

// What a configuration holds, value by value, to compare before and after.
std::vector<std::pair<std::string, std::string>> contents(const coil::Properties& prop) {
  // The pairs keep the order of propertyNames(), so comparing two snapshots also notices a changed
  // order.
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& key : prop.propertyNames()) entries.emplace_back(key, prop[key]);
  return entries;
}

// The set value of a node, not its default.
std::string valueOf(const coil::Properties& prop, const std::string& key) {
  // An absent node reads as an empty string, so the read-back checks cannot tell a missing key
  // from one set to nothing.
  const coil::Properties* node = prop.findNode(key);
  return node == nullptr ? std::string() : node->getValue();
}

void checkRefusal(Violations& v, const std::string& error, bool changed) {
  v.expect(!error.empty(), "a refusal without a reason");
  v.expect(error.find('\n') == std::string::npos && error.find('\r') == std::string::npos,
           "a refusal of more than one line");
  v.expect(!changed, "a refusal changed the configuration");
}

// Whether the text was refused.
bool runText(Violations& v, const std::string& text) {
  coil::Properties config = RTC::core::defaultConfig();
  // Taken before the load, which works on config in place; afterwards there would be nothing left
  // to compare a refusal with.
  const auto before = contents(config);
  std::istringstream in(text);
  std::string error;
  if (!RTC::core::loadPropertiesText(in, "fuzz.conf", config, error)) {
    checkRefusal(v, error, contents(config) != before);
    return true;
  }
  // Read again on its own: every entry's key holds the last value given.
  coil::Properties alone;
  std::istringstream again(text);
  alone.load(again);
  // The keys come from the text alone, because config also holds the defaults, which the text need
  // not mention.
  for (const std::string& key : alone.propertyNames())
    v.expect(valueOf(config, key) == valueOf(alone, key), "a loaded entry does not read back");
  return false;
}

// Whether the command line was refused.
bool runCommandLine(Violations& v, const std::string& text) {
  // The first entry takes the place of the program name, as in a real argv.
  std::vector<std::string> args{"fuzz"};
  std::string::size_type begin = 0;
  for (;;) {
    // Splits at NUL octets: "-f", NUL, "rtc.conf" gives two arguments after the program name.
    // Empty text still gives one empty argument, and a trailing NUL adds an empty one at the end.
    const std::string::size_type end = text.find('\0', begin);
    args.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so they are taken once args is complete; a later
  // push_back could move the strings and leave them dangling.
  for (std::string& arg : args) argv.push_back(&arg[0]);
  RTC::core::CommandLine commandLine;
  std::string error;
  if (!RTC::core::parseCommandLine(static_cast<int>(argv.size()), argv.data(), commandLine,
                                   error)) {
    // No configuration has been built at this point, so there is none that a refusal could have
    // changed.
    checkRefusal(v, error, false);
    return true;
  }
  coil::Properties config = RTC::core::defaultConfig();
  std::unordered_map<std::string, std::string> last;
  for (const auto& setting : commandLine.overrides) {
    // Settings are applied in order and last follows along: after a:1 and then a:2 it holds 2 for
    // a. The comparison waits for the end of the loop, since an earlier value may rightly be
    // overwritten.
    config.setProperty(setting.first, setting.second);
    last[setting.first] = setting.second;
  }
  for (const auto& setting : last)
    v.expect(valueOf(config, setting.first) == setting.second, "a setting does not read back");
  return false;
}

// Sized once before it is filled: GCC's -Warray-bounds misreads an insert
// behind a one-octet vector at -O3.
std::vector<std::uint8_t> withMode(std::uint8_t mode, const std::string& text) {
  std::vector<std::uint8_t> input(text.size() + 1);
  input[0] = mode;
  std::copy(text.begin(), text.end(), input.begin() + 1);
  return input;
}

}  // namespace

ConfigTextRun runConfigTextInput(const std::uint8_t* data, std::size_t size) {
  ConfigTextRun run;
  // Without a mode octet there is nothing to run. Returning here also keeps size - 1 below from
  // wrapping round.
  if (size == 0) return run;
  Violations v;
  // Built from a pointer and a length, so NUL octets inside the input survive; the command-line
  // path needs them as separators.
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  run.refused = (data[0] & 1) != 0 ? runCommandLine(v, text) : runText(v, text);
  run.violations = v.take();
  return run;
}

std::vector<std::uint8_t> configTextInput(const std::string& text) { return withMode(0, text); }

std::vector<std::uint8_t> commandLineInput(const std::vector<std::string>& args) {
  std::string text;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Separators go between arguments, not after the last, so the split gives back the same list.
    // An argument that itself holds a NUL would come back as two.
    if (i > 0) text += '\0';
    text += args[i];
  }
  return withMode(1, text);
}

std::vector<NamedInput> configTextSeeds() {
  const std::string conf =
      "# comment\n! comment\ncorba.endpoints: 127.0.0.1\n"
      "corba.args: -ORBclientCallTimeOutPeriod 5000 \\\n    -ORBgiopMaxMsgSize 67108864\n"
      "naming.formats = %h.host_cxt/%n.rtc\nexec_cxt.periodic.rate 10\n"
      "GlobalPlannin.Itinerix.config_file: conf/Itinerix.conf\nkey\\:with\\ts: tab\\there\r\n";
  return {{"rtc-conf", configTextInput(conf)},
          {"command-line", commandLineInput({"-f", "rtc.conf", "-o", "naming.enable: NO", "-o",
                                             "exec_cxt.periodic.rate:20", "-p", "2810", "-a", "-d",
                                             "-i", "-l", "x"})}};
}

}  // namespace fuzz
}  // namespace itinerix
