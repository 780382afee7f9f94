// Reaching the InPortCdr object of a push connector directly, as a peer's
// publisher does, with raw CDR payloads.
#ifndef TESTS_MIDDLEWARE_PORTS_INPORTCDRACCESS_H
#define TESTS_MIDDLEWARE_PORTS_INPORTCDRACCESS_H

#include <rtm/idl/DataPortSkel.h>

#include <algorithm>

#include "OrbEnvironment.h"
#include "PortTestSupport.h"
#include "ports/CdrCodec.h"

namespace porttest {

// The InPortCdr the InPort published into the connector profile p.
inline OpenRTM::InPortCdr_ptr inPortCdrOf(const RTC::ConnectorProfile& p) {
  CORBA::Object_var obj = testorb::orb()->string_to_object(
      stringValue(p.properties, "dataport.corba_cdr.inport_ior").c_str());
  return OpenRTM::InPortCdr::_narrow(obj);
}

inline OpenRTM::CdrData asCdrData(const RTC::ports::CdrBytes& bytes) {
  OpenRTM::CdrData data(static_cast<CORBA::ULong>(bytes.size()));
  data.length(static_cast<CORBA::ULong>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), data.get_buffer());
  return data;
}

}  // namespace porttest

#endif  // TESTS_MIDDLEWARE_PORTS_INPORTCDRACCESS_H
