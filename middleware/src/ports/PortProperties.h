// Values the ports advertise and small edits of NVLists.
#ifndef RTM_SRC_PORTS_PORTPROPERTIES_H
#define RTM_SRC_PORTS_PORTPROPERTIES_H

#include <rtm/idl/SDOPackageSkel.h>

#include <string>

namespace RTC {
namespace ports {

constexpr const char* kDataflowTypes = "push,pull";
constexpr const char* kInterfaceTypes = "corba_cdr";
// As a 1.x C++ OutPort lists its publishers.
constexpr const char* kSubscriptionTypes = "flush, new, periodic";

// Sets key in list, replacing an entry of the same name.
void setValue(SDOPackage::NVList& list, const char* key, const CORBA::Any& value);
void setStringValue(SDOPackage::NVList& list, const char* key, const char* value);

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_PORTPROPERTIES_H
