// AreaMapServer: an RT-component that serves a map file on the service port
// "AreaInfoService" as ZUV::AreaInfoService, exactly as the file has it, and
// follows changes of the file.
//
// Configuration: "map_file" (path, relative to the working directory) and
// "reload_interval" (seconds between checks of the file while active; 0 or
// less: read only on activation). A change to a broken file keeps the last
// good map and logs why. Log lines go to standard error.
#ifndef ITINERIX_TOOLS_MAPSERVER_AREAMAPSERVER_H
#define ITINERIX_TOOLS_MAPSERVER_AREAMAPSERVER_H

#include <rtm/CorbaPort.h>
#include <rtm/DataFlowComponentBase.h>
#include <rtm/Manager.h>

#include <chrono>
#include <string>

#include "AreaInfoServiceSVC_impl.h"
#include "MapFileWatcher.h"

namespace itinerix {

class AreaMapServer : public RTC::DataFlowComponentBase {
 public:
  explicit AreaMapServer(RTC::Manager* manager);

  // Reads the file as far as configured already.
  RTC::ReturnCode_t onInitialize() override;
  // Reads the file if it changed (or keeps the last good map); RTC_ERROR
  // when there is no map at all to serve, so that the service never answers
  // without one.
  RTC::ReturnCode_t onActivated(RTC::UniqueId ec_id) override;
  RTC::ReturnCode_t onExecute(RTC::UniqueId ec_id) override;

 private:
  // Checks the file now and logs the outcome; true when a map is being served.
  bool refresh();
  // Serves a loaded map and logs the outcome of a check.
  MapCheckOutcome report(const MapCheck& check);

  std::string m_map_file;
  double m_reload_interval = 1.0;
  RTC::CorbaPort m_AreaInfoServicePort;
  // Declared after its port: the port is shut down (the servant deactivated)
  // by exit() before either is destroyed.
  AreaInfoServiceSVC_impl m_AreaInfoService;
  MapFileWatcher m_watcher;
  std::string m_servedFile;
  std::chrono::steady_clock::time_point m_nextCheck;
};

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPSERVER_AREAMAPSERVER_H
