// Client-side helpers for tools that drive components through their CORBA
// objects: state, execution contexts, ports, connections and configuration.
// Remote failures are absorbed: functions report them through their result
// (false, nil, an empty value or a ReturnCode_t other than RTC_OK).
#ifndef RTM_CORBA_RTCUTIL_H
#define RTM_CORBA_RTCUTIL_H

#include <coil/Properties.h>
#include <coil/stringutil.h>
#include <rtm/RTC.h>

#include <string>

namespace CORBA_RTCUtil {

// The component's profile properties.
coil::Properties get_component_profile(const RTC::RTObject_ptr rtc);
bool is_existing(const RTC::RTObject_ptr rtc);
bool is_alive_in_default_ec(const RTC::RTObject_ptr rtc);

// Handle below 1000: an owned context; from 1000: a participating one. A new
// reference, nil for an unknown handle.
RTC::ExecutionContext_ptr get_actual_ec(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id = 0);
// -1 when ec is not one of the component's contexts.
RTC::UniqueId get_ec_id(const RTC::RTObject_ptr rtc, const RTC::ExecutionContext_ptr ec);

// BAD_PARAMETER for an unknown context.
RTC::ReturnCode_t activate(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id = 0);
RTC::ReturnCode_t deactivate(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id = 0);
RTC::ReturnCode_t reset(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id = 0);
bool get_state(RTC::LifeCycleState& state, const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id = 0);
bool is_in_inactive(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id = 0);
bool is_in_active(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id = 0);
bool is_in_error(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id = 0);

// The rate of the default (first owned) context; -1 when unavailable.
double get_default_rate(const RTC::RTObject_ptr rtc);
RTC::ReturnCode_t set_default_rate(const RTC::RTObject_ptr rtc, double rate);
double get_current_rate(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id);
RTC::ReturnCode_t set_current_rate(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id, double rate);
RTC::ReturnCode_t add_rtc_to_default_ec(const RTC::RTObject_ptr localcomp,
                                        const RTC::RTObject_ptr othercomp);
RTC::ReturnCode_t remove_rtc_to_default_ec(const RTC::RTObject_ptr localcomp,
                                           const RTC::RTObject_ptr othercomp);
RTC::RTCList* get_participants_rtc(const RTC::RTObject_ptr rtc);

// Port names as the profiles give them ("<instance>.<port>"), all of them or
// by port.port_type.
coil::vstring get_port_names(const RTC::RTObject_ptr rtc);
coil::vstring get_inport_names(const RTC::RTObject_ptr rtc);
coil::vstring get_outport_names(const RTC::RTObject_ptr rtc);
coil::vstring get_svcport_names(const RTC::RTObject_ptr rtc);
// A new reference; nil when the component has no port of that name
// ("<instance>.<port>").
RTC::PortService_ptr get_port_by_name(const RTC::RTObject_ptr rtc, const std::string& port_name);
coil::vstring get_connector_names(const RTC::PortService_ptr port);
coil::vstring get_connector_ids(const RTC::PortService_ptr port);
// Whether the two ports share a connection.
bool already_connected(const RTC::PortService_ptr localport, const RTC::PortService_ptr otherport);

// A connector profile: the name, the two ports and prop as properties.
RTC::ConnectorProfile* create_connector(const std::string& name, const coil::Properties& prop,
                                        const RTC::PortService_ptr port0,
                                        const RTC::PortService_ptr port1);
// connect() on port0, as rtcon does.
RTC::ReturnCode_t connect(const std::string& name, const coil::Properties& prop,
                          const RTC::PortService_ptr port0, const RTC::PortService_ptr port1);
RTC::ReturnCode_t connect_by_name(const std::string& name, const coil::Properties& prop,
                                  const RTC::RTObject_ptr rtc0, const std::string& port_name0,
                                  const RTC::RTObject_ptr rtc1, const std::string& port_name1);
RTC::ReturnCode_t disconnect(const RTC::ConnectorProfile& connector_prof);
RTC::ReturnCode_t disconnect_connector_name(const RTC::PortService_ptr port_ref,
                                            const std::string& conn_name);
RTC::ReturnCode_t disconnect_connector_id(const RTC::PortService_ptr port_ref,
                                          const std::string& conn_id);
RTC::ReturnCode_t disconnect_all(const RTC::PortService_ptr port_ref);

// Configuration sets, with string values.
coil::Properties get_configuration(const RTC::RTObject_ptr rtc, const std::string& conf_name);
std::string get_parameter_by_key(const RTC::RTObject_ptr rtc, const std::string& confset_name,
                                 const std::string& value_name);
std::string get_active_configuration_name(const RTC::RTObject_ptr rtc);
coil::Properties get_active_configuration(const RTC::RTObject_ptr rtc);
// Sets one value of a set and activates that set, as rtconf does.
bool set_configuration(const RTC::RTObject_ptr rtc, const std::string& confset_name,
                       const std::string& value_name, const std::string& value);
bool set_active_configuration(const RTC::RTObject_ptr rtc, const std::string& value_name,
                              const std::string& value);
bool set_configuration_parameter(SDOPackage::Configuration_ptr conf,
                                 SDOPackage::ConfigurationSet& confset,
                                 const std::string& value_name, const std::string& value);

}  // namespace CORBA_RTCUtil

#endif  // RTM_CORBA_RTCUTIL_H
