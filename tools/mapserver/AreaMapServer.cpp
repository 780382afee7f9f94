#include "AreaMapServer.h"

#include <malloc.h>
#include <omniORB4/CORBA.h>

#include <iostream>

namespace itinerix {
namespace {

const char* const kLogPrefix = "AreaMapServer: ";

std::chrono::steady_clock::duration secondsOf(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

}  // namespace

AreaMapServer::AreaMapServer(RTC::Manager* manager)
    : RTC::DataFlowComponentBase(manager), m_AreaInfoServicePort("AreaInfoService") {}

RTC::ReturnCode_t AreaMapServer::onInitialize() {
  // The names the Itinerix consumer asks for ("AreaInfoService" of type
  // "ZUV::AreaInfoService"), so that a plain port-to-port connection matches.
  m_AreaInfoServicePort.registerProvider("AreaInfoService", "ZUV::AreaInfoService",
                                         m_AreaInfoService);
  addPort(m_AreaInfoServicePort);
  bindParameter("map_file", m_map_file, "");
  bindParameter("reload_interval", m_reload_interval, "1.0");
  // A large map takes a second or more to read; reading it now (the binding
  // has applied the configured set) keeps the activation within the
  // execution context's transition time-out.
  refresh();
  return RTC::RTC_OK;
}

RTC::ReturnCode_t AreaMapServer::onActivated(RTC::UniqueId) {
  m_nextCheck = std::chrono::steady_clock::now() + secondsOf(m_reload_interval);
  return refresh() ? RTC::RTC_OK : RTC::RTC_ERROR;
}

RTC::ReturnCode_t AreaMapServer::onExecute(RTC::UniqueId) {
  // NaN and non-positive intervals disable the polling.
  if (!(m_reload_interval > 0)) return RTC::RTC_OK;
  const auto now = std::chrono::steady_clock::now();
  if (now < m_nextCheck) return RTC::RTC_OK;
  m_nextCheck = now + secondsOf(m_reload_interval);
  refresh();
  return RTC::RTC_OK;
}

bool AreaMapServer::refresh() {
  if (report(m_watcher.check(m_map_file)) == MapCheckOutcome::Loaded) {
    // The file's parse and the map it gave are gone, only the prepared reply
    // stays: their pages go back to the system instead of staying with the
    // process for good.
    malloc_trim(0);
  }
  return m_AreaInfoService.reply() != nullptr;
}

MapCheckOutcome AreaMapServer::report(const MapCheck& check) {
  switch (check.outcome) {
    case MapCheckOutcome::Unchanged:
      break;
    case MapCheckOutcome::Loaded: {
      for (const std::string& warning : check.warnings) {
        std::cerr << kLogPrefix << m_map_file << ": warning: " << warning << std::endl;
      }
      m_AreaInfoService.setMap(*check.map);
      m_servedFile = m_map_file;
      std::cerr << kLogPrefix << "serving " << m_map_file << ": " << check.map->data.length()
                << " areas, " << check.warnings.size()
                << (check.warnings.size() == 1 ? " warning" : " warnings") << std::endl;
      // Only this side can name the cause: a client just sees the reply fail.
      const size_t bytes = m_AreaInfoService.reply()->size();
      if (bytes > omniORB::giopMaxMsgSize()) {
        std::cerr << kLogPrefix << m_map_file << ": warning: the reply of " << bytes
                  << " bytes exceeds this process's message limit of " << omniORB::giopMaxMsgSize()
                  << " bytes (-ORBgiopMaxMsgSize in corba.args); getAreaInfo will fail"
                  << std::endl;
      }
      break;
    }
    case MapCheckOutcome::Failed: {
      const auto served = m_AreaInfoService.reply();
      std::cerr << kLogPrefix << check.error;
      if (served) {
        std::cerr << "; still serving the last good map (" << served->areaCount()
                  << " areas from " << m_servedFile << ")" << std::endl;
      } else {
        std::cerr << "; no map to serve" << std::endl;
      }
      break;
    }
  }
  return check.outcome;
}

}  // namespace itinerix
