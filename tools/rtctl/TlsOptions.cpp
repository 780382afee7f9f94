/*
 * Picks the corba.ssl settings out of property text, from a file or from a single option, and
 * appends them as "key: value" lines, so settings added later follow the earlier ones.
 */
#include "TlsOptions.h"

#include <coil/Properties.h>

#include <fstream>
#include <sstream>

#include "RtctlError.h"

namespace rtctl {
namespace {

constexpr const char* kNode = "corba.ssl";

void appendNode(const coil::Properties& prop, std::vector<std::string>& settings) {
  const coil::Properties* node = prop.findNode(kNode);
  // Text without a corba.ssl key adds nothing and is no error here.
  if (node == nullptr) return;
  for (const std::string& key : node->propertyNames())
    settings.push_back(std::string(kNode) + "." + key + ": " + node->getProperty(key));
}

}  // namespace

void addTlsSettingsFromFile(const std::string& path, std::vector<std::string>& settings) {
  std::ifstream in(path);
  if (!in) throw RtctlError(ExitStatus::Usage, "-f: cannot read \"" + path + "\"");
  coil::Properties prop;
  prop.load(in);
  appendNode(prop, settings);
}

void addTlsSetting(const std::string& setting, std::vector<std::string>& settings) {
  std::istringstream in(setting);
  coil::Properties prop;
  prop.load(in);
  const std::vector<std::string> names = prop.propertyNames();
  const coil::Properties* node = prop.findNode(kNode);
  // Exactly one key, and that below corba.ssl: "corba.ssl.a: 1" passes, "corba.x: 1" has no such
  // node, and two settings in one argument give two names.
  if (names.size() != 1 || node == nullptr || node->propertyNames().size() != 1) {
    throw RtctlError(ExitStatus::Usage,
                     "-o takes one \"corba.ssl.KEY: VALUE\" setting, not \"" + setting + "\"");
  }
  appendNode(prop, settings);
}

}  // namespace rtctl
