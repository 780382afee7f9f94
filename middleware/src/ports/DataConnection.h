// What InPorts and OutPorts both check and derive from a connector profile.
#ifndef RTM_SRC_PORTS_DATACONNECTION_H
#define RTM_SRC_PORTS_DATACONNECTION_H

#include <coil/Properties.h>
#include <rtm/SystemLogger.h>
#include <rtm/idl/RTCSkel.h>

#include <cstddef>
#include <string>

#include "common/ExceptionText.h"
#include "ports/CdrCodec.h"
#include "ports/DataTypeName.h"

namespace RTC {
namespace ports {

enum class DataPortSide { In, Out };
// push: the OutPort puts into the InPort's InPortCdr. pull: the InPort gets
// from the OutPort's OutPortCdr when the component reads.
enum class Dataflow { Push, Pull };

// The port's own properties, overlaid by the profile's dataport.* and then
// dataport.inport.* or dataport.outport.*; keys without the prefix.
coil::Properties connectorConf(const coil::Properties& portProps, const ConnectorProfile& profile,
                               DataPortSide side);

// RTC_OK for a push or pull corba_cdr connection of our data type (by
// simple name or repository id; a profile without a data type is taken as
// ours), with its dataflow; BAD_PARAMETER with the reason otherwise.
ReturnCode_t checkDataConnection(const ConnectorProfile& profile, const DataTypeName& ours,
                                 Dataflow& flow, std::string& why);
Dataflow dataflowOf(const ConnectorProfile& profile);

// checkDataConnection, then the port option connection_limit (-1 or absent:
// none) against the count of existing connectors; a refusal is logged.
ReturnCode_t admitDataConnection(const ConnectorProfile& profile, const DataTypeName& ours,
                                 const coil::Properties& portProps, std::size_t count,
                                 Dataflow& flow, const Logger& log);

// The peer's transfer object named in the profile: the stringified
// reference under iorKey first (a peer may have turned the object value into
// a string), else the object under refKey. Nil with the reason when neither
// gives one.
CORBA::Object_ptr peerObject(const ConnectorProfile& profile, const char* iorKey,
                             const char* refKey, std::string& why);

// peerObject narrowed to the transfer interface I, named type in the
// reason (new reference); nil with the reason when it is missing, of another
// type or unreachable.
template <class I>
typename I::_ptr_type peerTransfer(const ConnectorProfile& profile, const char* iorKey,
                                   const char* refKey, const std::string& type, std::string& why) {
  CORBA::Object_var obj = peerObject(profile, iorKey, refKey, why);
  if (CORBA::is_nil(obj)) return I::_nil();
  try {
    typename I::_ptr_type peer = I::_narrow(obj);
    if (CORBA::is_nil(peer)) why = "the peer's reference is no " + type;
    return peer;
  } catch (const CORBA::Exception& e) {
    why = "the peer's " + type + " cannot be reached: " + detail::describe(e);
    return I::_nil();
  }
}

// The per-call timeout (ms) of the remote transfer calls, from the seconds
// in conf's key (default 3 s); an unusable value is logged and ignored.
CORBA::ULong callTimeoutMs(const coil::Properties& conf, const char* key, const Logger& log);

// The first token of dataport.serializer.cdr.endian (any case); little
// when the key is absent, as legacy peers send none. UNSUPPORTED with the
// reason for a token that is neither little nor big.
ReturnCode_t negotiateByteOrder(const ConnectorProfile& profile, ByteOrder& order,
                                std::string& why);

// What connect() adds on a data port: dataport.serializer.cdr.endian =
// "little,big" unless the caller chose.
void addDefaultByteOrder(ConnectorProfile& profile);

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_DATACONNECTION_H
