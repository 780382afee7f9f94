/*
 * Splits a component request into identity fields and settings, and compares such an identity with
 * a factory profile. Settings behind the first question mark are read before the id in front of
 * it. When parsing fails, error holds the reason and args may already be partly filled, so its
 * contents should not be used.
 */
#include "ComponentArgs.h"

#include <coil/stringutil.h>

#include "common/InputLimits.h"

namespace RTC {
namespace core {
namespace {

const char* const kIdKeys[] = {"implementation_id", "vendor", "category", "language", "version"};

}  // namespace

bool parseComponentArgs(const std::string& text, ComponentArgs& args, std::string& error) {
  const std::string::size_type question = text.find('?');
  std::string id = text.substr(0, question);
  coil::eraseBothEndsBlank(id);
  if (question != std::string::npos) {
    const coil::vstring pairs = coil::split(text.substr(question + 1), "&", true);
    // The number of pairs is checked before any is stored. An empty text from the checking helpers
    // means that there is no problem.
    error = detail::countProblem("settings", pairs.size(), detail::kMaxProperties);
    if (!error.empty()) return false;
    for (const std::string& pair : pairs) {
      const std::string::size_type equals = pair.find('=');
      std::string key = pair.substr(0, equals);
      // Only the first equals sign divides: "a=b=c" gives a the value b=c, and a bare "a" gets an
      // empty value.
      std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
      coil::eraseBothEndsBlank(key);
      coil::eraseBothEndsBlank(value);
      if (key.empty()) {
        error = "\"" + detail::shortened(pair) + "\" is not key=value";
        return false;
      }
      error = detail::entryProblem(key, value.size());
      if (!error.empty()) return false;
      args.settings.setProperty(key, value);
    }
  }
  if (id.compare(0, 4, "RTC:") == 0) {
    // fields[0] is the RTC prefix, so four given parts make five fields and the form with a
    // language makes six.
    const coil::vstring fields = coil::split(id, ":");
    if (fields.size() == 5) {
      args.id.setProperty("vendor", fields[1]);
      args.id.setProperty("category", fields[2]);
      args.id.setProperty("implementation_id", fields[3]);
      args.id.setProperty("version", fields[4]);
    } else if (fields.size() == 6) {
      args.id.setProperty("vendor", fields[1]);
      args.id.setProperty("category", fields[2]);
      args.id.setProperty("implementation_id", fields[3]);
      args.id.setProperty("language", fields[4]);
      args.id.setProperty("version", fields[5]);
    } else {
      error = "\"" + detail::shortened(id) +
              "\" is neither RTC:vendor:category:id:version nor "
              "RTC:vendor:category:id:language:version";
      return false;
    }
  } else {
    args.id.setProperty("implementation_id", id);
  }
  // Both forms end here, so an empty text, which passes as a plain id, is refused too.
  if (args.id.getProperty("implementation_id").empty()) {
    error = "no implementation_id in \"" + detail::shortened(text) + "\"";
    return false;
  }
  return true;
}

bool matchesFactory(const coil::Properties& id, const coil::Properties& profile) {
  for (const char* key : kIdKeys) {
    const std::string& wanted = id.getProperty(key);
    // A field the id leaves empty matches anything: an id with just an implementation_id accepts
    // every vendor and version.
    if (!wanted.empty() && wanted != profile.getProperty(key)) return false;
  }
  return true;
}

}  // namespace core
}  // namespace RTC
