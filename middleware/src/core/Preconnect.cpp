/*
 * Parses one preconnect entry into two port names and the connector properties.
 * parsePreconnection() picks the form by the presence of a '?', passes the settings part to
 * addSettings(), then trims and checks both names and fills in defaults.
 */
#include "Preconnect.h"

#include <coil/stringutil.h>

namespace RTC {
namespace core {
namespace {

void addSettings(const std::string& text, Preconnection& connection) {
  for (const std::string& pair : coil::split(text, "&", true)) {
    const std::string::size_type equals = pair.find('=');
    std::string key = pair.substr(0, equals);
    // Only the first '=' separates, so a value may contain more of them; a key without one gets an
    // empty value.
    std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
    coil::eraseBothEndsBlank(key);
    coil::eraseBothEndsBlank(value);
    if (key == "port") {
      connection.to = value;
      continue;
    }
    // 9 is the length of "dataport.": dataflow_type becomes dataport.dataflow_type, and a key that
    // has the prefix is kept.
    if (key.compare(0, 9, "dataport.") != 0) key = "dataport." + key;
    connection.properties.setProperty(key, value);
  }
}

}  // namespace

bool parsePreconnection(const std::string& entry, Preconnection& connection, std::string& error) {
  connection = Preconnection();
  const std::string::size_type question = entry.find('?');
  const std::string::size_type paren = entry.find('(');
  if (question != std::string::npos) {
    connection.from = entry.substr(0, question);
    addSettings(entry.substr(question + 1), connection);
  } else {
    const std::string head = entry.substr(0, paren);
    const std::string::size_type colon = head.find(':');
    if (colon != std::string::npos) {
      connection.from = head.substr(0, colon);
      connection.to = head.substr(colon + 1);
    }
    if (paren != std::string::npos) {
      const std::string::size_type close = entry.find(')', paren);
      // In "A.out:B.in(x=1)" paren is 10 and close is 14, so 14 - 10 - 1 = 3 characters are taken;
      // without a ')' the rest of the entry is.
      addSettings(entry.substr(paren + 1,
                               close == std::string::npos ? std::string::npos : close - paren - 1),
                  connection);
    }
  }
  coil::eraseBothEndsBlank(connection.from);
  coil::eraseBothEndsBlank(connection.to);
  if (connection.from.find('.') == std::string::npos ||
      connection.to.find('.') == std::string::npos) {
    error = "\"" + entry + "\" names no two ports as <instance>.<port>";
    return false;
  }
  coil::Properties& prop = connection.properties;
  // Tests the value, so a key given with nothing after its '=' gets the default as well.
  if (prop.getProperty("dataport.dataflow_type").empty())
    prop.setProperty("dataport.dataflow_type", "push");
  if (prop.getProperty("dataport.interface_type").empty())
    prop.setProperty("dataport.interface_type", "corba_cdr");
  if (prop.getProperty("dataport.subscription_type").empty()) {
    prop.setProperty("dataport.subscription_type", "flush");
  }
  return true;
}

}  // namespace core
}  // namespace RTC
