// The names a data port gives its type: the simple name from the type code,
// which the port advertises, and the repository id, which newer peers send.
#ifndef RTM_SRC_PORTS_DATATYPENAME_H
#define RTM_SRC_PORTS_DATATYPENAME_H

#include <omniORB4/CORBA.h>

#include <string>

// omniORB declares the Any insertion operators of IDL types at global scope,
// where a template meets them only through argument-dependent lookup; an Any
// that is also a global-namespace class brings that scope in, whatever the
// order in which the type's header and this one were included.
struct RtmTypeProbeAny : CORBA::Any {};

namespace RTC {
namespace ports {

struct DataTypeName {
  std::string simple;        // "TimedPose2D"
  std::string repositoryId;  // "IDL:VEQ/TimedPose2D:1.0"
};

template <class T>
DataTypeName dataTypeNameOf() {
  RtmTypeProbeAny any;
  any <<= T();
  CORBA::TypeCode_var type = any.type();
  return DataTypeName{type->name(), type->id()};
}

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_DATATYPENAME_H
