// Calls that component sources generated for OpenRTM-aist 1.x and 2.x
// write differently, in both forms. Never run: compiling is the test.
#include <coil/Properties.h>
#include <rtm/Manager.h>

void itinerixApiFormsProbe(RTC::Manager* manager) {
  static const char* oneXProfile[] = {"implementation_id", "Probe", ""};
  static const char* const twoXProfile[] = {"implementation_id", "Probe", ""};
  coil::Properties fromOneX(oneXProfile);
  coil::Properties fromTwoX(twoXProfile);
  coil::Properties counted(twoXProfile, 2147483647);
  manager->registerFactory(fromTwoX, nullptr, nullptr);
  manager->terminate();
  RTC::Manager::instance().terminate();
  RTC::Manager::terminate();
}
