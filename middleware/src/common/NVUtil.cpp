/*
 * Builds, searches, merges and prints SDOPackage::NVList, and converts it to and from
 * coil::Properties. Lookups by name go through find_index(), a linear search, and text is read
 * through stringValue(), which reports whether the Any holds a string. Values of other types are
 * left out of conversions to properties and appear in dumps as a placeholder.
 */
#include "rtm/NVUtil.h"

#include <iostream>
#include <sstream>

#include "coil/stringutil.h"

namespace NVUtil {
namespace {

bool stringValue(const CORBA::Any& value, std::string& text) {
  const char* s = nullptr;
  if (!(value >>= s)) return false;
  // Copies the text, because s points into memory that the Any still owns. On failure text is left
  // unchanged.
  text = s;
  return true;
}

const char* kindName(const CORBA::Any& value) {
  // type() hands over a reference that the caller must release, which the _var does.
  CORBA::TypeCode_var type = value.type();
  switch (type->kind()) {
    case CORBA::tk_null:
      return "<null>";
    case CORBA::tk_objref:
      return "<object reference>";
    default:
      return "<not a string>";
  }
}

}  // namespace

SDOPackage::NameValue newNVChar(const char* name, const CORBA::Char value) {
  SDOPackage::NameValue nv;
  nv.name = CORBA::string_dup(name);
  // The CORBA mapping lets Char, Boolean and Octet share one C++ type, so the from_ wrappers are
  // what gives the Any the right type.
  nv.value <<= CORBA::Any::from_char(value);
  return nv;
}

SDOPackage::NameValue newNVBool(const char* name, const CORBA::Boolean value) {
  SDOPackage::NameValue nv;
  nv.name = CORBA::string_dup(name);
  nv.value <<= CORBA::Any::from_boolean(value);
  return nv;
}

SDOPackage::NameValue newNVOctet(const char* name, const CORBA::Octet value) {
  SDOPackage::NameValue nv;
  nv.name = CORBA::string_dup(name);
  nv.value <<= CORBA::Any::from_octet(value);
  return nv;
}

SDOPackage::NameValue newNVAny(const char* name, const CORBA::Any& value) {
  SDOPackage::NameValue nv;
  nv.name = CORBA::string_dup(name);
  nv.value = value;
  return nv;
}

void copyFromProperties(SDOPackage::NVList& nv, const coil::Properties& prop) {
  const std::vector<std::string> keys = prop.propertyNames();
  // Sets the length to the number of keys, so earlier entries of nv are overwritten or cut off,
  // not added to.
  nv.length(static_cast<CORBA::ULong>(keys.size()));
  for (CORBA::ULong i = 0; i < nv.length(); ++i)
    nv[i] = newNV(keys[i].c_str(), prop[keys[i]].c_str());
}

void copyToProperties(coil::Properties& prop, const SDOPackage::NVList& nv) {
  for (CORBA::ULong i = 0; i < nv.length(); ++i) {
    std::string value;
    // An entry without a string value is skipped, so a property of that name already in prop keeps
    // its value.
    if (stringValue(nv[i].value, value))
      prop.setProperty(static_cast<const char*>(nv[i].name), value);
  }
}

coil::Properties toProperties(const SDOPackage::NVList& nv) {
  coil::Properties prop;
  copyToProperties(prop, nv);
  return prop;
}

const CORBA::Any& find(const SDOPackage::NVList& nv, const char* name) {
  // Static, so that the reference returned for a missing name stays valid. For a name that is
  // found, the reference points into nv and must not outlive it or a change of its length.
  static const CORBA::Any empty;
  const CORBA::Long index = find_index(nv, name);
  return index < 0 ? empty : nv[static_cast<CORBA::ULong>(index)].value;
}

CORBA::Long find_index(const SDOPackage::NVList& nv, const char* name) {
  const std::string wanted(name ? name : "");
  for (CORBA::ULong i = 0; i < nv.length(); ++i) {
    // The first match wins, so later entries with the same name are not seen. A null name is
    // searched for as "".
    if (wanted == static_cast<const char*>(nv[i].name)) return static_cast<CORBA::Long>(i);
  }
  return -1;
}

bool isString(const SDOPackage::NVList& nv, const char* name) {
  std::string value;
  return find_index(nv, name) >= 0 && stringValue(find(nv, name), value);
}

bool isStringValue(const SDOPackage::NVList& nv, const char* name, const char* value) {
  std::string found;
  return find_index(nv, name) >= 0 && stringValue(find(nv, name), found) &&
         found == (value ? value : "");
}

std::string toString(const SDOPackage::NVList& nv, const char* name) {
  std::string value;
  if (find_index(nv, name) < 0 || !stringValue(find(nv, name), value)) return std::string();
  return value;
}

// Treats the value as a comma-separated list: adding "b" to "a" gives "a,b", and adding "b" again
// changes nothing. A missing name gets a new entry. The result is false only when the entry exists
// but holds no string, and it is then left as it was.
bool appendStringValue(SDOPackage::NVList& nv, const char* name, const char* value) {
  const CORBA::Long index = find_index(nv, name);
  if (index < 0) {
    const CORBA::ULong length = nv.length();
    nv.length(length + 1);
    nv[length] = newNV(name, value);
    return true;
  }
  std::string current;
  SDOPackage::NameValue& entry = nv[static_cast<CORBA::ULong>(index)];
  if (!stringValue(entry.value, current)) return false;
  if (coil::includes(current, value ? value : "", false)) return true;
  // An empty current value takes no comma, which avoids a leading empty item.
  current += current.empty() ? "" : ",";
  current += value ? value : "";
  entry.value <<= current.c_str();
  return true;
}

void append(SDOPackage::NVList& dest, const SDOPackage::NVList& src) {
  // The old length is kept before growing, as it is where the copies start. Names are not
  // compared, so a name in both lists ends up twice and find_index() returns the one from dest.
  const CORBA::ULong offset = dest.length();
  dest.length(offset + src.length());
  for (CORBA::ULong i = 0; i < src.length(); ++i) dest[offset + i] = src[i];
}

std::ostream& dump(std::ostream& out, const SDOPackage::NVList& nv) {
  for (CORBA::ULong i = 0; i < nv.length(); ++i) {
    std::string value;
    // Writes one "name: value" line per entry, with kindName() standing in when the value is not a
    // string.
    out << static_cast<const char*>(nv[i].name) << ": "
        << (stringValue(nv[i].value, value) ? value : std::string(kindName(nv[i].value))) << '\n';
  }
  return out;
}

void dump(const SDOPackage::NVList& nv) { dump(std::cout, nv); }

std::string toString(const SDOPackage::NVList& nv) {
  std::ostringstream out;
  dump(out, nv);
  return out.str();
}

}  // namespace NVUtil
