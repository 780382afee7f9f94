/*
 * Derives from a connector profile what a data port needs before it moves samples: whether the
 * connection is admitted, its settings, byte order, call timeout and the peer's object. The
 * functions share no state; answers go out through return values and reference parameters.
 * Refusals carry a reason in why, which admitDataConnection logs itself. A missing or unusable
 * timeout or connection limit falls back to a default, whereas a wrong dataflow, interface, data
 * type or byte order is refused.
 */
#include "ports/DataConnection.h"

#include "coil/stringutil.h"
#include "common/ExceptionText.h"
#include "common/Orb.h"
#include "rtm/NVUtil.h"

namespace RTC {
namespace ports {
namespace {

std::string profileValue(const ConnectorProfile& profile, const char* key) {
  return NVUtil::toString(profile.properties, key);
}

}  // namespace

coil::Properties connectorConf(const coil::Properties& portProps, const ConnectorProfile& profile,
                               DataPortSide side) {
  coil::Properties all = NVUtil::toProperties(profile.properties);
  coil::Properties conf(portProps);
  // Later overlays win: with buffer.length 8 on the port, 16 under dataport and 4 under
  // dataport.inport, an In port gets 4 and an Out port 16.
  conf << all.getNode("dataport");
  conf << all.getNode(side == DataPortSide::In ? "dataport.inport" : "dataport.outport");
  return conf;
}

Dataflow dataflowOf(const ConnectorProfile& profile) {
  std::string dataflow = profileValue(profile, "dataport.dataflow_type");
  coil::normalize(dataflow);
  // Anything but pull counts as push here; checkDataConnection is what refuses other values.
  return dataflow == "pull" ? Dataflow::Pull : Dataflow::Push;
}

ReturnCode_t checkDataConnection(const ConnectorProfile& profile, const DataTypeName& ours,
                                 Dataflow& flow, std::string& why) {
  std::string dataflow = profileValue(profile, "dataport.dataflow_type");
  coil::normalize(dataflow);
  if (dataflow != "push" && dataflow != "pull") {
    why = "dataflow type \"" + dataflow + "\" is not supported (push and pull are)";
    return BAD_PARAMETER;
  }
  // From here on flow is set even if a later check refuses the profile.
  flow = dataflow == "pull" ? Dataflow::Pull : Dataflow::Push;
  const std::string interface = profileValue(profile, "dataport.interface_type");
  if (interface != "corba_cdr") {
    why = "interface type \"" + interface + "\" is not supported (corba_cdr is)";
    return BAD_PARAMETER;
  }
  const std::string type = profileValue(profile, "dataport.data_type");
  if (!type.empty() && type != ours.simple && type != ours.repositoryId) {
    why = "data type \"" + type + "\" is not this port's \"" + ours.simple + "\"";
    return BAD_PARAMETER;
  }
  return RTC_OK;
}

ReturnCode_t negotiateByteOrder(const ConnectorProfile& profile, ByteOrder& order,
                                std::string& why) {
  order = ByteOrder::Little;
  const std::string endian = profileValue(profile, "dataport.serializer.cdr.endian");
  if (endian.empty()) return RTC_OK;
  // Only the first choice counts: "big,little" gives big, and an unknown first token is refused
  // even if little follows.
  std::string first = coil::split(endian, ",").front();
  coil::normalize(first);
  if (first == "little") return RTC_OK;
  if (first == "big") {
    order = ByteOrder::Big;
    return RTC_OK;
  }
  why = "byte order \"" + endian + "\" is neither little nor big";
  return UNSUPPORTED;
}

void addDefaultByteOrder(ConnectorProfile& profile) {
  if (NVUtil::find_index(profile.properties, "dataport.serializer.cdr.endian") < 0) {
    NVUtil::appendStringValue(profile.properties, "dataport.serializer.cdr.endian", "little,big");
  }
}

CORBA::Object_ptr peerObject(const ConnectorProfile& profile, const char* iorKey,
                             const char* refKey, std::string& why) {
  try {
    const std::string ior = profileValue(profile, iorKey);
    // A malformed IOR throws and ends as a nil result with a reason; refKey is then not tried.
    if (ior.compare(0, 4, "IOR:") == 0) return detail::orb()->string_to_object(ior.c_str());
    CORBA::Object_ptr borrowed = CORBA::Object::_nil();
    if (NVUtil::find(profile.properties, refKey) >>= CORBA::Any::to_object(borrowed)) {
      if (!CORBA::is_nil(borrowed)) return CORBA::Object::_duplicate(borrowed);
    }
    why = std::string("the profile holds neither ") + iorKey + " nor " + refKey;
  } catch (const CORBA::Exception& e) {
    why = std::string("the peer's reference is unusable: ") + RTC::detail::describe(e);
  }
  return CORBA::Object::_nil();
}

CORBA::ULong callTimeoutMs(const coil::Properties& conf, const char* key, const Logger& rtclog) {
  constexpr double kDefaultSeconds = 3.0;
  const std::string text = conf.getProperty(key);
  double seconds = kDefaultSeconds;
  // The form !(seconds > 0.0) refuses NaN too, and the 3600 s limit keeps the milliseconds within
  // 32 bits.
  if (!text.empty() &&
      (!coil::stringTo(seconds, text.c_str()) || !(seconds > 0.0) || seconds > 3600.0)) {
    RTC_WARN(("%s \"%s\" is unusable; keeping %g s", key, text.c_str(), kDefaultSeconds));
    // Reset, because an out-of-range text such as 5000 has already been parsed into seconds.
    seconds = kDefaultSeconds;
  }
  // Truncation would turn 0.0004 s into 0, which omniORB takes as no timeout, so 1 ms is the
  // least.
  return seconds * 1000.0 < 1.0 ? 1 : static_cast<CORBA::ULong>(seconds * 1000.0);
}

ReturnCode_t admitDataConnection(const ConnectorProfile& profile, const DataTypeName& ours,
                                 const coil::Properties& portProps, std::size_t count,
                                 Dataflow& flow, const Logger& rtclog) {
  std::string why;
  const ReturnCode_t fit = checkDataConnection(profile, ours, flow, why);
  if (fit != RTC_OK) {
    RTC_ERROR(("connector %s refused: %s", profile.connector_id.in(), why.c_str()));
    return fit;
  }
  long limit = -1;
  const std::string text = portProps.getProperty("connection_limit");
  // A limit of 2 admits a connector while 0 or 1 exist and refuses it at 2; 0 refuses every one,
  // and a missing, negative or unparsable limit refuses none.
  if (!text.empty() && coil::stringTo(limit, text.c_str()) && limit >= 0 &&
      count >= static_cast<std::size_t>(limit)) {
    RTC_ERROR(
        ("connector %s refused: connection_limit %ld reached", profile.connector_id.in(), limit));
    return RTC_ERROR;
  }
  return RTC_OK;
}

}  // namespace ports
}  // namespace RTC
