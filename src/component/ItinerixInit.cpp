#include "component/ItinerixInit.h"

#include <coil/Properties.h>

#include "component/Itinerix.h"
#include "component/ItinerixProfile.h"

namespace itinerix {
namespace {

// The factory pair; the manager owns what createItinerix returns and hands
// it back to deleteItinerix after finalisation.
RTC::RTObject_impl* createItinerix(RTC::Manager* manager) { return new Itinerix(manager); }

void deleteItinerix(RTC::RTObject_impl* rtc) { delete rtc; }

}  // namespace
}  // namespace itinerix

extern "C" {

void ItinerixInit(RTC::Manager* manager) {
  // Bounded only by the terminating empty key.
  coil::Properties profile(itinerix::itinerix_profile, 2147483647);
  manager->registerFactory(profile, itinerix::createItinerix, itinerix::deleteItinerix);
}
}
