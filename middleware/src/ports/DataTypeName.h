// The names a data port gives its type: the simple name from the type code,
// which the port advertises, and the repository id, which newer peers send.
#ifndef RTM_SRC_PORTS_DATATYPENAME_H
#define RTM_SRC_PORTS_DATATYPENAME_H

#include <omniORB4/CORBA.h>

#include <string>

namespace coil {
class Properties;
}

namespace RTC {
namespace ports {

struct DataTypeName {
  std::string simple;        // "TimedPose2D"
  std::string repositoryId;  // "IDL:VEQ/TimedPose2D:1.0"
};

// How a port advertises its type in dataport.data_type: by simple name, as
// OpenRTM-aist 1.0 does, or by repository id, as 1.1 and later do (and as
// rtshell's rtcon needs to connect to them). Set for the whole process.
constexpr const char* kDataTypeStyleKey = "dataport.data_type_style";
enum class DataTypeStyle { Name, RepositoryId };

// "name" or "repository_id"; false for anything else.
bool parseDataTypeStyle(const std::string& text, DataTypeStyle& style);
// The form named by options' kDataTypeStyleKey; the simple name when it is
// absent or unknown.
const std::string& advertisedDataType(const DataTypeName& type, const coil::Properties& options);

// Named through the type's Any insertion operator, which omniORB declares at
// global scope: only operators declared before this template are found, so
// a port's data type must be declared before the port headers are included
// (the order OpenRTM-aist's own headers demand).
template <class T>
DataTypeName dataTypeNameOf() {
  CORBA::Any any;
  any <<= T();
  CORBA::TypeCode_var type = any.type();
  return DataTypeName{type->name(), type->id()};
}

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_DATATYPENAME_H
