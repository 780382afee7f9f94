// Building connector profiles as a tool does, and small waits and log
// captures for the port tests.
#ifndef TESTS_MIDDLEWARE_PORTS_PORTTESTSUPPORT_H
#define TESTS_MIDDLEWARE_PORTS_PORTTESTSUPPORT_H

#include <rtm/PortBase.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace porttest {

using Props = std::vector<std::pair<std::string, std::string>>;

// The properties rtcon sends for a data connection, plus extra ones (which
// replace a default of the same key).
Props dataProps(const char* subscription, const char* dataType, const Props& extra = {});

RTC::ConnectorProfile profile(std::initializer_list<RTC::PortService_ptr> ports, const Props& props,
                              const char* name = "testconn");

std::string stringValue(const SDOPackage::NVList& list, const char* key);
CORBA::ULong connectorCount(RTC::PortService_ptr port);

// Polls pred until it holds or limit passes; returns the last result.
bool eventually(const std::function<bool()>& pred,
                std::chrono::milliseconds limit = std::chrono::seconds(20));

// Collects the layer's log lines (WARN and worse) while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  // Ends the capture (the logger is quiet again) and gives what it caught.
  std::string collected();

 private:
  std::shared_ptr<std::ostringstream> m_stream;
};

}  // namespace porttest

#endif  // TESTS_MIDDLEWARE_PORTS_PORTTESTSUPPORT_H
