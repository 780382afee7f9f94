// The names a data port gives its type: the simple name from the type code,
// which the port advertises, and the repository id, which newer peers send.
#ifndef RTM_SRC_PORTS_DATATYPENAME_H
#define RTM_SRC_PORTS_DATATYPENAME_H

#include <omniORB4/CORBA.h>

#include <string>

namespace RTC {
namespace ports {

struct DataTypeName {
  std::string simple;        // "TimedPose2D"
  std::string repositoryId;  // "IDL:VEQ/TimedPose2D:1.0"
};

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
