#include "ports/DataConnection.h"

#include "coil/stringutil.h"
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
  conf << all.getNode("dataport");
  conf << all.getNode(side == DataPortSide::In ? "dataport.inport" : "dataport.outport");
  return conf;
}

ReturnCode_t checkDataConnection(const ConnectorProfile& profile, const DataTypeName& ours,
                                 std::string& why) {
  std::string dataflow = profileValue(profile, "dataport.dataflow_type");
  coil::normalize(dataflow);
  if (dataflow != "push") {
    why = "dataflow type \"" + dataflow + "\" is not supported (push is)";
    return BAD_PARAMETER;
  }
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

bool connectionLimitReached(const coil::Properties& portProps, std::size_t count) {
  long limit = -1;
  const std::string text = portProps.getProperty("connection_limit");
  if (text.empty() || !coil::stringTo(limit, text.c_str()) || limit < 0) return false;
  return count >= static_cast<std::size_t>(limit);
}

}  // namespace ports
}  // namespace RTC
