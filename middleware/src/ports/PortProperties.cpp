/*
 * Upserts entries of an NVList: a linear search replaces the first match, otherwise the list grows
 * by one.
 */
#include "ports/PortProperties.h"

namespace RTC {
namespace ports {

void setValue(SDOPackage::NVList& list, const char* key, const CORBA::Any& value) {
  for (CORBA::ULong i = 0; i < list.length(); ++i) {
    if (std::string(list[i].name.in()) == key) {
      list[i].value = value;
      return;
    }
  }
  const CORBA::ULong length = list.length();
  list.length(length + 1);
  // The list frees its names, so it needs its own copy of key.
  list[length].name = CORBA::string_dup(key);
  list[length].value = value;
}

void setStringValue(SDOPackage::NVList& list, const char* key, const char* value) {
  CORBA::Any any;
  any <<= value;
  setValue(list, key, any);
}

}  // namespace ports
}  // namespace RTC
