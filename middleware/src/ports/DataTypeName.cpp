/*
 * Chooses which of a type's two names a port advertises, as its options ask.
 */
#include "ports/DataTypeName.h"

#include "coil/Properties.h"

namespace RTC {
namespace ports {

bool parseDataTypeStyle(const std::string& text, DataTypeStyle& style) {
  if (text == "name") {
    style = DataTypeStyle::Name;
    return true;
  }
  if (text == "repository_id") {
    style = DataTypeStyle::RepositoryId;
    return true;
  }
  return false;
}

const std::string& advertisedDataType(const DataTypeName& type, const coil::Properties& options) {
  DataTypeStyle style = DataTypeStyle::Name;
  // The result can be ignored: for absent or unknown text, such as "Name" with a capital, style is
  // left untouched and stays Name.
  parseDataTypeStyle(options.getProperty(kDataTypeStyleKey), style);
  return style == DataTypeStyle::RepositoryId ? type.repositoryId : type.simple;
}

}  // namespace ports
}  // namespace RTC
