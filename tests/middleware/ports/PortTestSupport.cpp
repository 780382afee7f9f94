/*
 * Helpers that assemble connector profiles from key and value pairs, read values back out of them,
 * poll for a condition and divert the middleware's log into a string. The pairs from dataProps go
 * into profile(), whose result a test can pass to connect. The log capture works on the logger's
 * global configuration, so two captures must not overlap.
 */
#include "PortTestSupport.h"

#include <thread>

#include "rtm/NVUtil.h"
#include "rtm/SystemLogger.h"

namespace porttest {

Props dataProps(const char* subscription, const char* dataType, const Props& extra) {
  Props props = {{"dataport.dataflow_type", "push"},
                 {"dataport.interface_type", "corba_cdr"},
                 {"dataport.subscription_type", subscription},
                 {"dataport.data_type", dataType}};
  // A known key changes its value in place and a new one is appended. As appended pairs are
  // searched too, a key given twice in extra ends up once, with the later value.
  for (const auto& kv : extra) {
    bool replaced = false;
    for (auto& p : props) {
      if (p.first == kv.first) {
        p.second = kv.second;
        replaced = true;
      }
    }
    if (!replaced) props.push_back(kv);
  }
  return props;
}

RTC::ConnectorProfile profile(std::initializer_list<RTC::PortService_ptr> ports, const Props& props,
                              const char* name) {
  RTC::ConnectorProfile p;
  p.name = CORBA::string_dup(name);
  p.connector_id = CORBA::string_dup("");
  p.ports.length(static_cast<CORBA::ULong>(ports.size()));
  CORBA::ULong i = 0;
  // The sequence element takes over the reference it is assigned, so the caller's own is
  // duplicated first.
  for (RTC::PortService_ptr port : ports) p.ports[i++] = RTC::PortService::_duplicate(port);
  for (const auto& kv : props) {
    CORBA::ULong n = p.properties.length();
    p.properties.length(n + 1);
    p.properties[n] = NVUtil::newNV(kv.first.c_str(), kv.second.c_str());
  }
  return p;
}

std::string stringValue(const SDOPackage::NVList& list, const char* key) {
  return NVUtil::toString(list, key);
}

CORBA::ULong connectorCount(RTC::PortService_ptr port) {
  RTC::ConnectorProfileList_var list = port->get_connector_profiles();
  return list->length();
}

bool eventually(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    // One last look after the limit, so a condition that came true during the final sleep still
    // counts.
    if (std::chrono::steady_clock::now() > end) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

LogCapture::LogCapture() : m_stream(std::make_shared<std::ostringstream>()) {
  RTC::Logger::configure(RTC::Logger::WARN, m_stream);
}

LogCapture::~LogCapture() { RTC::Logger::configure(RTC::Logger::SILENT, nullptr); }

std::string LogCapture::collected() {
  // The logger is pointed away from the stream before the text is taken.
  RTC::Logger::configure(RTC::Logger::SILENT, nullptr);
  return m_stream->str();
}

}  // namespace porttest
