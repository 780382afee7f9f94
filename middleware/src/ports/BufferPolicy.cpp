/*
 * Builds a BufferPolicy by starting from its defaults and replacing each field whose property
 * holds a usable value. An absent or empty property keeps the default silently, an unusable one
 * keeps it with a warning, so a bad entry never stops the caller or affects the other fields.
 */
#include "ports/BufferPolicy.h"

#include <string>

#include "coil/Properties.h"
#include "coil/stringutil.h"
#include "rtm/SystemLogger.h"

namespace RTC {
namespace ports {
namespace {

// The logger parameter has to be called rtclog, the name RTC_WARN logs through.
void warnUnusable(const Logger& rtclog, const char* key, const std::string& value,
                  const char* kept) {
  RTC_WARN(("%s \"%s\" is unusable; keeping %s", key, value.c_str(), kept));
}

// parse must leave policy untouched when it returns false, since that is how the default survives.
// keptName is only text for the warning and has to be kept in step with the default in
// BufferPolicy.
template <class Policy>
void readPolicy(const coil::Properties& props, const char* key, const Logger& log, Policy& policy,
                const char* keptName, bool (*parse)(const std::string&, Policy&)) {
  const std::string text = props.getProperty(key);
  if (text.empty()) return;
  if (!parse(text, policy)) warnUnusable(log, key, text, keptName);
}

bool parseFull(const std::string& text, FullPolicy& policy) {
  // normalize changes its argument, so it gets a copy.
  std::string name = text;
  coil::normalize(name);
  if (name == "overwrite")
    policy = FullPolicy::Overwrite;
  else if (name == "do_nothing")
    policy = FullPolicy::DoNothing;
  else if (name == "block")
    policy = FullPolicy::Block;
  else
    return false;
  return true;
}

bool parseEmpty(const std::string& text, EmptyPolicy& policy) {
  std::string name = text;
  coil::normalize(name);
  if (name == "readback")
    policy = EmptyPolicy::Readback;
  else if (name == "do_nothing")
    policy = EmptyPolicy::DoNothing;
  else if (name == "block")
    policy = EmptyPolicy::Block;
  else
    return false;
  return true;
}

void readSeconds(const coil::Properties& props, const char* key, const Logger& log,
                 std::chrono::duration<double>& seconds) {
  const std::string text = props.getProperty(key);
  if (text.empty()) return;
  double value = 0.0;
  // Written as !(value >= 0.0) because NaN fails every comparison and would slip past value < 0.0.
  // Both 0 and 86400 are accepted; -1 and 86401 are not.
  if (!coil::stringTo(value, text.c_str()) || !(value >= 0.0) || value > 86400.0) {
    warnUnusable(log, key, text, "the default timeout");
    return;
  }
  seconds = std::chrono::duration<double>(value);
}

}  // namespace

BufferPolicy bufferPolicyFrom(const coil::Properties& props, const Logger& log) {
  BufferPolicy policy;
  const std::string length = props.getProperty("buffer.length");
  if (!length.empty()) {
    long value = 0;
    // Parsed as a signed long so that "-1" is seen as negative and refused before the cast to an
    // unsigned size. 1 and 1000000 are the accepted ends.
    if (coil::stringTo(value, length.c_str()) && value > 0 && value <= 1000000) {
      policy.length = static_cast<std::size_t>(value);
    } else {
      warnUnusable(log, "buffer.length", length, "8");
    }
  }
  readPolicy(props, "buffer.write.full_policy", log, policy.full, "overwrite", parseFull);
  readPolicy(props, "buffer.read.empty_policy", log, policy.empty, "readback", parseEmpty);
  readSeconds(props, "buffer.write.timeout", log, policy.writeTimeout);
  readSeconds(props, "buffer.read.timeout", log, policy.readTimeout);
  return policy;
}

}  // namespace ports
}  // namespace RTC
