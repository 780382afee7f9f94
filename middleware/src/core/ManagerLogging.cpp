/*
 * Turns the logger.* settings into a level and one output stream for the Logger. configureLogger()
 * reads the settings, opens one sink for each listed name and, when there are several, joins them
 * in a TeeStream that repeats its output to each. Sinks are shared pointers, so files and the
 * process's standard streams can be held alike. A bad level or a file that cannot be opened is
 * reported on stderr and replaced by a fallback, so logging problems do not stop the start-up.
 */
#include <coil/stringutil.h>
#include <rtm/SystemLogger.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <streambuf>
#include <vector>

#include "ManagerConfig.h"

namespace RTC {
namespace core {
namespace {

// Writes everything to several streams. A run of characters goes to each
// sink in one write, so that a log line is not cut by what other threads
// write to the same standard stream.
class TeeBuffer : public std::streambuf {
 public:
  explicit TeeBuffer(std::vector<std::shared_ptr<std::ostream>> sinks)
      : m_sinks(std::move(sinks)) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    // The full count is returned even if a sink fails, so one full disk does not put the tee
    // itself into a failed state and silence the others.
    for (const auto& sink : m_sinks) sink->write(text, count);
    return count;
  }
  // The buffer has no put area, so single characters arrive here one at a time and go straight to
  // the sinks.
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    for (const auto& sink : m_sinks) sink->put(static_cast<char>(c));
    return c;
  }
  int sync() override {
    for (const auto& sink : m_sinks) sink->flush();
    return 0;
  }

 private:
  std::vector<std::shared_ptr<std::ostream>> m_sinks;
};

class TeeStream : public std::ostream {
 public:
  // The base is constructed before m_buffer, so it starts without a buffer. rdbuf() then installs
  // the finished one and clears the error state that the null buffer caused.
  explicit TeeStream(std::vector<std::shared_ptr<std::ostream>> sinks)
      : std::ostream(nullptr), m_buffer(std::move(sinks)) {
    rdbuf(&m_buffer);
  }

 private:
  TeeBuffer m_buffer;
};

// The empty deleter lets a standard stream be held like a file without being destroyed with its
// last pointer.
std::shared_ptr<std::ostream> standardStream(std::ostream& stream) {
  return std::shared_ptr<std::ostream>(&stream, [](std::ostream*) {});
}

std::shared_ptr<std::ostream> openSink(std::string name) {
  if (name == "stderr") return standardStream(std::cerr);
  if (name == "stdout") return standardStream(std::cout);
  // In process 4711, "rtc%p.log" becomes "rtc4711.log". The file is opened for appending, so
  // earlier content is kept.
  coil::replaceString(name, "%p", std::to_string(::getpid()));
  auto file = std::make_shared<std::ofstream>(name.c_str(), std::ios::app);
  if (!*file) {
    std::cerr << "rtm: logger.file_name: cannot open \"" << name << "\"; logging to stderr"
              << std::endl;
    return standardStream(std::cerr);
  }
  return file;
}

}  // namespace

void configureLogger(const coil::Properties& config) {
  if (!isYes(config.getProperty("logger.enable"))) {
    Logger::configure(Logger::SILENT, nullptr);
    return;
  }
  Logger::Level level = Logger::WARN;
  const std::string levelText = config.getProperty("logger.log_level");
  if (!Logger::parseLevel(levelText, level)) {
    std::cerr << "rtm: logger.log_level: unknown level \"" << levelText << "\"; using WARN"
              << std::endl;
    // Set again so that the result does not depend on what a failed parseLevel() leaves in level.
    level = Logger::WARN;
  }
  std::vector<std::shared_ptr<std::ostream>> sinks;
  for (const std::string& name : coil::split(config.getProperty("logger.file_name"), ",", true)) {
    sinks.push_back(openSink(name));
  }
  Logger::setDateFormat(config.getProperty("logger.date_format"));
  // No names means silence, even with logger.enable set.
  if (sinks.empty()) {
    Logger::configure(Logger::SILENT, nullptr);
  } else if (sinks.size() == 1) {
    Logger::configure(level, sinks.front());
  } else {
    Logger::configure(level, std::make_shared<TeeStream>(std::move(sinks)));
  }
}

}  // namespace core
}  // namespace RTC
