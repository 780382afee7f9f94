// Diagnostics of the middleware itself. Quiet unless the logger.* settings
// ask for output; a component's own log lines never go through here.
#ifndef RTM_SYSTEMLOGGER_H
#define RTM_SYSTEMLOGGER_H

#include <iosfwd>
#include <memory>
#include <string>

namespace RTC {

class Logger {
 public:
  enum Level { SILENT, FATAL, ERROR, WARN, INFO, DEBUG, TRACE, VERBOSE, PARANOID };

  explicit Logger(const char* name);

  const std::string& name() const { return m_name; }
  // Not synchronised with write(): rename a logger before other threads use it.
  void setName(const std::string& name) { m_name = name; }
  bool isEnabled(Level level) const;
  // Writes one line "<time> <LEVEL>: <name>: <message>" to the process sink.
  void write(Level level, const std::string& message) const;

  // Process-wide settings, applied by the manager from logger.*. Until then
  // nothing is written. A null sink disables output.
  static void configure(Level threshold, std::shared_ptr<std::ostream> sink);
  // strftime format of the time stamp, plus %Q (milliseconds) and %q
  // (microseconds). Default "%b %d %H:%M:%S.%Q".
  static void setDateFormat(const std::string& format);
  static Level threshold();
  // Parses a level name (SILENT ... PARANOID, any case); false when unknown.
  static bool parseLevel(const std::string& text, Level& level);
  static const char* toString(Level level);

 private:
  std::string m_name;
};

// printf-style formatting for the RTC_* macros.
std::string logFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace RTC

// The macros take the printf argument list in an extra pair of parentheses,
// RTC_WARN(("connect refused: %s", why)), and expect a Logger named rtclog in
// scope.
#define RTC_LOG_AT_(level, args)                                   \
  do {                                                             \
    if (rtclog.isEnabled(level)) rtclog.write(level, ::RTC::logFormat args); \
  } while (0)
#define RTC_LOG_STR_AT_(level, text)                  \
  do {                                                \
    if (rtclog.isEnabled(level)) rtclog.write(level, text); \
  } while (0)

#define RTC_FATAL(args) RTC_LOG_AT_(::RTC::Logger::FATAL, args)
#define RTC_ERROR(args) RTC_LOG_AT_(::RTC::Logger::ERROR, args)
#define RTC_WARN(args) RTC_LOG_AT_(::RTC::Logger::WARN, args)
#define RTC_INFO(args) RTC_LOG_AT_(::RTC::Logger::INFO, args)
#define RTC_DEBUG(args) RTC_LOG_AT_(::RTC::Logger::DEBUG, args)
#define RTC_TRACE(args) RTC_LOG_AT_(::RTC::Logger::TRACE, args)
#define RTC_VERBOSE(args) RTC_LOG_AT_(::RTC::Logger::VERBOSE, args)
#define RTC_PARANOID(args) RTC_LOG_AT_(::RTC::Logger::PARANOID, args)

#define RTC_FATAL_STR(text) RTC_LOG_STR_AT_(::RTC::Logger::FATAL, text)
#define RTC_ERROR_STR(text) RTC_LOG_STR_AT_(::RTC::Logger::ERROR, text)
#define RTC_WARN_STR(text) RTC_LOG_STR_AT_(::RTC::Logger::WARN, text)
#define RTC_INFO_STR(text) RTC_LOG_STR_AT_(::RTC::Logger::INFO, text)
#define RTC_DEBUG_STR(text) RTC_LOG_STR_AT_(::RTC::Logger::DEBUG, text)
#define RTC_TRACE_STR(text) RTC_LOG_STR_AT_(::RTC::Logger::TRACE, text)

#endif  // RTM_SYSTEMLOGGER_H
