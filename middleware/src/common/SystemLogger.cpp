/*
 * Sends the messages of all Logger objects to one shared stream. The stream, threshold and date
 * format live in a single static Sink, changed under its mutex by configure and setDateFormat. The
 * threshold is atomic as well, so isEnabled can be asked without locking, while write tests it
 * again under the lock before it builds and flushes a line.
 */
#include "rtm/SystemLogger.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <ostream>
#include <vector>

namespace RTC {
namespace {

// Indexed by Level: toString reads it by value and parseLevel casts the index back, so the order
// must match the enum.
constexpr const char* kLevelNames[] = {"SILENT", "FATAL", "ERROR",   "WARN",    "INFO",
                                       "DEBUG",  "TRACE", "VERBOSE", "PARANOID"};

struct Sink {
  std::mutex mutex;
  std::shared_ptr<std::ostream> stream;
  std::atomic<int> threshold{Logger::SILENT};
  std::string dateFormat = "%b %d %H:%M:%S.%Q";
};

Sink& sink() {
  static Sink s;
  return s;
}

// strftime with two additions: %Q milliseconds (3 digits), %q microseconds
// (6 digits).
std::string timestamp(const std::string& format) {
  using namespace std::chrono;
  // The seconds and the fraction come from one clock reading, so they cannot disagree around a
  // second boundary.
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // Keeps the part below one second: a remainder of 45678 prints as 045 for %Q and 045678 for %q.
  const long long micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
  std::string expanded;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() &&
        (format[i + 1] == 'Q' || format[i + 1] == 'q')) {
      char digits[8];
      if (format[i + 1] == 'Q') {
        std::snprintf(digits, sizeof digits, "%03lld", micros / 1000);
      } else {
        std::snprintf(digits, sizeof digits, "%06lld", micros);
      }
      expanded += digits;
      ++i;
    } else {
      expanded += format[i];
    }
  }
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[256];
  // strftime returns 0 when the result does not fit the buffer, and the timestamp is then empty.
  const size_t n = std::strftime(text, sizeof text, expanded.c_str(), &local);
  return std::string(text, n);
}

}  // namespace

Logger::Logger(const char* name) : m_name(name ? name : "") {}

bool Logger::isEnabled(Level level) const {
  // With the threshold at WARN, ERROR passes and INFO does not. A message of level SILENT is
  // refused at any threshold.
  return level != SILENT && level <= sink().threshold.load(std::memory_order_relaxed);
}

void Logger::write(Level level, const std::string& message) const {
  Sink& s = sink();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Tested under the lock, since configure may have changed the stream or threshold after the
  // caller's own check.
  if (!s.stream || !isEnabled(level)) return;
  // One insertion per line, so that lines of other writers to the same
  // stream (the component's own output on stderr) are never cut.
  const std::string line =
      timestamp(s.dateFormat) + ' ' + toString(level) + ": " + m_name + ": " + message + '\n';
  *s.stream << line << std::flush;
}

void Logger::configure(Level threshold, std::shared_ptr<std::ostream> stream) {
  Sink& s = sink();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.stream = std::move(stream);
  // Without a stream the threshold drops to SILENT, so isEnabled refuses everything and
  // threshold() reports SILENT instead of the requested level.
  s.threshold.store(s.stream ? threshold : SILENT, std::memory_order_relaxed);
}

void Logger::setDateFormat(const std::string& format) {
  Sink& s = sink();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.dateFormat = format;
}

Logger::Level Logger::threshold() {
  return static_cast<Level>(sink().threshold.load(std::memory_order_relaxed));
}

// Ignores case but not surrounding blanks. level is left untouched when no name matches.
bool Logger::parseLevel(const std::string& text, Level& level) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (int i = SILENT; i <= PARANOID; ++i) {
    if (upper == kLevelNames[i]) {
      level = static_cast<Level>(i);
      return true;
    }
  }
  return false;
}

// There is no range check, so level must be one of the enum's named values.
const char* Logger::toString(Level level) { return kLevelNames[level]; }

std::string logFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring call uses up the list it is given, so it gets a copy and args stays fresh for
  // the second call.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  // An empty result and a formatting error, which is negative, both give an empty string.
  if (length > 0) {
    // One extra byte holds the terminator that vsnprintf writes; the assign below leaves it out.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  return text;
}

}  // namespace RTC
