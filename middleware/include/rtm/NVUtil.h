// Helpers for SDOPackage::NVList, the name/value lists of connector
// profiles, port and component properties.
#ifndef RTM_NVUTIL_H
#define RTM_NVUTIL_H

#include <coil/Properties.h>
#include <rtm/idl/SDOPackageSkel.h>

#include <iosfwd>
#include <string>

namespace NVUtil {

// A const char* value becomes a string any.
template <class Value>
SDOPackage::NameValue newNV(const char* name, Value value) {
  SDOPackage::NameValue nv;
  nv.name = CORBA::string_dup(name);
  nv.value <<= value;
  return nv;
}

SDOPackage::NameValue newNVChar(const char* name, const CORBA::Char value);
SDOPackage::NameValue newNVBool(const char* name, const CORBA::Boolean value);
SDOPackage::NameValue newNVOctet(const char* name, const CORBA::Octet value);
SDOPackage::NameValue newNVAny(const char* name, const CORBA::Any& value);

// Every leaf of prop as a string value; nv is replaced.
void copyFromProperties(SDOPackage::NVList& nv, const coil::Properties& prop);
// Every string value of nv into prop (other values are skipped).
void copyToProperties(coil::Properties& prop, const SDOPackage::NVList& nv);
coil::Properties toProperties(const SDOPackage::NVList& nv);

// The value named name; an empty any when there is none.
const CORBA::Any& find(const SDOPackage::NVList& nv, const char* name);
// Index of the entry named name, or -1.
CORBA::Long find_index(const SDOPackage::NVList& nv, const char* name);
bool isString(const SDOPackage::NVList& nv, const char* name);
bool isStringValue(const SDOPackage::NVList& nv, const char* name, const char* value);
// The string value named name, or "" when absent or not a string.
std::string toString(const SDOPackage::NVList& nv, const char* name);
// Adds value to the comma-separated string value name (creating it), unless
// it is already one of its entries. False when name holds a non-string.
bool appendStringValue(SDOPackage::NVList& nv, const char* name, const char* value);
void append(SDOPackage::NVList& dest, const SDOPackage::NVList& src);

// One "name: value" line per entry; non-string values are shown by kind.
void dump(const SDOPackage::NVList& nv);
std::ostream& dump(std::ostream& out, const SDOPackage::NVList& nv);
std::string toString(const SDOPackage::NVList& nv);

}  // namespace NVUtil

#endif  // RTM_NVUTIL_H
