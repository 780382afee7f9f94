/*
 * Client-side shortcuts for operating a component through its CORBA references: lifecycle state
 * and rate, ports and connectors, configuration sets. Functions that need an execution context
 * resolve its handle through get_actual_ec(), and those that return a ReturnCode_t go on through
 * onContext(). Connections are built from a ConnectorProfile whose first port receives the connect
 * or disconnect request. Configuration changes fetch a set, edit the local copy and send the whole
 * set back. Nothing is cached between calls, and CORBA exceptions from the remote calls end here
 * as an error code, false, nil, -1 or an empty result.
 */
#include "rtm/CORBA_RTCUtil.h"

#include <rtm/NVUtil.h>

namespace CORBA_RTCUtil {
namespace {

// Negative, so get_actual_ec() turns it into nil without a remote call, and onContext() then
// reports BAD_PARAMETER.
const RTC::UniqueId kNoHandle = -1;

// The port profiles, or none when the component cannot be reached.
RTC::PortProfileList portProfiles(const RTC::RTObject_ptr rtc) {
  // One remote call for the list and one more per port. The result is all or nothing: if the third
  // of five ports fails, the two profiles already read are dropped as well, so callers never see
  // half-filled entries.
  RTC::PortProfileList profiles;
  try {
    RTC::PortServiceList_var ports = rtc->get_ports();
    profiles.length(ports->length());
    for (CORBA::ULong i = 0; i < ports->length(); ++i) {
      RTC::PortProfile_var profile = ports[i]->get_port_profile();
      // A deep copy, needed because the _var frees its profile at the end of each pass.
      profiles[i] = profile.in();
    }
  } catch (const CORBA::Exception&) {
    profiles.length(0);
  }
  return profiles;
}

// A null port_type selects all ports. Otherwise the port.port_type property must match exactly; a
// port without it reads as "" and is left out.
coil::vstring portNames(const RTC::RTObject_ptr rtc, const char* port_type) {
  coil::vstring names;
  const RTC::PortProfileList profiles = portProfiles(rtc);
  for (CORBA::ULong i = 0; i < profiles.length(); ++i) {
    if (port_type == nullptr ||
        NVUtil::toString(profiles[i].properties, "port.port_type") == port_type) {
      names.push_back(static_cast<const char*>(profiles[i].name));
    }
  }
  return names;
}

// Common path of the calls that act on a context. BAD_PARAMETER means no context was obtained,
// which includes a component that could not be reached, since get_actual_ec() turns that exception
// into nil. RTC_ERROR from here means the operation itself threw; otherwise the context's own code
// is passed on.
template <class Operation>
RTC::ReturnCode_t onContext(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id, Operation operation) {
  RTC::ExecutionContext_var ec = get_actual_ec(rtc, ec_id);
  if (CORBA::is_nil(ec)) return RTC::BAD_PARAMETER;
  try {
    return operation(ec.in());
  } catch (const CORBA::Exception&) {
    return RTC::RTC_ERROR;
  }
}

// False both for another state and for a failed query, so a false is_in_active() does not prove
// that the component is inactive. The initial value of state is a placeholder: the && compares it
// only after get_state() has filled it in.
bool inState(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id, RTC::LifeCycleState wanted) {
  RTC::LifeCycleState state = RTC::CREATED_STATE;
  return get_state(state, rtc, ec_id) && state == wanted;
}

// Entries whose value is not a string are lost here, as copyToProperties() skips them.
coil::Properties toProperties(const SDOPackage::ConfigurationSet& set) {
  coil::Properties prop;
  NVUtil::copyToProperties(prop, set.configuration_data);
  return prop;
}

}  // namespace

// An empty result can mean an unreachable component as well as a profile without string
// properties.
coil::Properties get_component_profile(const RTC::RTObject_ptr rtc) {
  coil::Properties prop;
  try {
    RTC::ComponentProfile_var profile = rtc->get_component_profile();
    NVUtil::copyToProperties(prop, profile->properties);
  } catch (const CORBA::Exception&) {
  }
  return prop;
}

// Nil is tested first so that no call is made on it. A peer that cannot be asked counts as not
// existing, just like one that reports its object gone.
bool is_existing(const RTC::RTObject_ptr rtc) {
  try {
    return !CORBA::is_nil(rtc) && !rtc->_non_existent();
  } catch (const CORBA::Exception&) {
    return false;
  }
}

// Handle 0 stands for the default context here, as in the other default functions below; it lies
// in the range that RTObject.h gives to owned contexts.
bool is_alive_in_default_ec(const RTC::RTObject_ptr rtc) {
  RTC::ExecutionContext_var ec = get_actual_ec(rtc, 0);
  if (CORBA::is_nil(ec)) return false;
  try {
    return rtc->is_alive(ec);
  } catch (const CORBA::Exception&) {
    return false;
  }
}

// The caller owns the returned reference and should hold it in a _var. Nil stands for a nil
// component, a negative handle or a failed call alike.
RTC::ExecutionContext_ptr get_actual_ec(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id) {
  if (CORBA::is_nil(rtc) || ec_id < 0) return RTC::ExecutionContext::_nil();
  try {
    // The component maps its own handles: a participating list has no gaps
    // where earlier contexts left, so its positions are no handles.
    return rtc->get_context(ec_id);
  } catch (const CORBA::Exception&) {
    return RTC::ExecutionContext::_nil();
  }
}

RTC::UniqueId get_ec_id(const RTC::RTObject_ptr rtc, const RTC::ExecutionContext_ptr ec) {
  if (CORBA::is_nil(rtc) || CORBA::is_nil(ec)) return kNoHandle;
  try {
    return rtc->get_context_handle(ec);
  } catch (const CORBA::Exception&) {
    return kNoHandle;
  }
}

// The lambda can hold the borrowed rtc pointer because onContext() runs it before returning. The
// result is the context's answer to the request; use is_in_active() to see the state itself.
RTC::ReturnCode_t activate(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id) {
  return onContext(rtc, ec_id,
                   [rtc](RTC::ExecutionContext_ptr ec) { return ec->activate_component(rtc); });
}

RTC::ReturnCode_t deactivate(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id) {
  return onContext(rtc, ec_id,
                   [rtc](RTC::ExecutionContext_ptr ec) { return ec->deactivate_component(rtc); });
}

RTC::ReturnCode_t reset(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id) {
  return onContext(rtc, ec_id,
                   [rtc](RTC::ExecutionContext_ptr ec) { return ec->reset_component(rtc); });
}

// state is assigned only after the remote call has returned, so on false the caller's variable
// keeps its old value.
bool get_state(RTC::LifeCycleState& state, const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id) {
  RTC::ExecutionContext_var ec = get_actual_ec(rtc, ec_id);
  if (CORBA::is_nil(ec)) return false;
  try {
    state = ec->get_component_state(rtc);
    return true;
  } catch (const CORBA::Exception&) {
    return false;
  }
}

bool is_in_inactive(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id) {
  return inState(rtc, ec_id, RTC::INACTIVE_STATE);
}

bool is_in_active(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id) {
  return inState(rtc, ec_id, RTC::ACTIVE_STATE);
}

bool is_in_error(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id) {
  return inState(rtc, ec_id, RTC::ERROR_STATE);
}

double get_default_rate(const RTC::RTObject_ptr rtc) { return get_current_rate(rtc, 0); }

RTC::ReturnCode_t set_default_rate(const RTC::RTObject_ptr rtc, double rate) {
  return set_current_rate(rtc, 0, rate);
}

// Failure is reported as -1.0, so test for a negative result before using the rate.
double get_current_rate(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id) {
  RTC::ExecutionContext_var ec = get_actual_ec(rtc, ec_id);
  if (CORBA::is_nil(ec)) return -1.0;
  try {
    return ec->get_rate();
  } catch (const CORBA::Exception&) {
    return -1.0;
  }
}

RTC::ReturnCode_t set_current_rate(const RTC::RTObject_ptr rtc, RTC::UniqueId ec_id, double rate) {
  return onContext(rtc, ec_id, [rate](RTC::ExecutionContext_ptr ec) { return ec->set_rate(rate); });
}

// The context belongs to localcomp; othercomp is the component that joins it.
RTC::ReturnCode_t add_rtc_to_default_ec(const RTC::RTObject_ptr localcomp,
                                        const RTC::RTObject_ptr othercomp) {
  return onContext(localcomp, 0, [othercomp](RTC::ExecutionContext_ptr ec) {
    return ec->add_component(othercomp);
  });
}

RTC::ReturnCode_t remove_rtc_to_default_ec(const RTC::RTObject_ptr localcomp,
                                           const RTC::RTObject_ptr othercomp) {
  return onContext(localcomp, 0, [othercomp](RTC::ExecutionContext_ptr ec) {
    return ec->remove_component(othercomp);
  });
}

// The caller owns the list, which is empty rather than null on failure. A nil context needs no
// test of its own, because narrowing nil gives nil.
RTC::RTCList* get_participants_rtc(const RTC::RTObject_ptr rtc) {
  RTC::ExecutionContext_var ec = get_actual_ec(rtc, 0);
  try {
    // The profile with the participants is read through the service interface, so a context that
    // does not support it yields the empty list.
    RTC::ExecutionContextService_var service = RTC::ExecutionContextService::_narrow(ec);
    if (!CORBA::is_nil(service)) {
      RTC::ExecutionContextProfile_var profile = service->get_profile();
      // Copied because the _var frees the profile, and its own list with it, on return.
      return new RTC::RTCList(profile->participants);
    }
  } catch (const CORBA::Exception&) {
  }
  return new RTC::RTCList;
}

coil::vstring get_port_names(const RTC::RTObject_ptr rtc) { return portNames(rtc, nullptr); }
coil::vstring get_inport_names(const RTC::RTObject_ptr rtc) { return portNames(rtc, "DataInPort"); }
coil::vstring get_outport_names(const RTC::RTObject_ptr rtc) {
  return portNames(rtc, "DataOutPort");
}
coil::vstring get_svcport_names(const RTC::RTObject_ptr rtc) { return portNames(rtc, "CorbaPort"); }

// The name must equal the one in the port's profile. For a PortBase port with an owner that is
// normally the qualified form: port "out" of instance "Comp0" is found as "Comp0.out", not as
// "out". The first match wins, and an exception from a port asked before it ends the search with
// nil.
RTC::PortService_ptr get_port_by_name(const RTC::RTObject_ptr rtc, const std::string& port_name) {
  try {
    RTC::PortServiceList_var ports = rtc->get_ports();
    for (CORBA::ULong i = 0; i < ports->length(); ++i) {
      RTC::PortProfile_var profile = ports[i]->get_port_profile();
      // Duplicated for the caller, since the list releases its own references on return.
      if (port_name == static_cast<const char*>(profile->name))
        return RTC::PortService::_duplicate(ports[i]);
    }
  } catch (const CORBA::Exception&) {
  }
  return RTC::PortService::_nil();
}

// The profiles arrive in one remote call, so a failure leaves the result empty, not partial.
coil::vstring get_connector_names(const RTC::PortService_ptr port) {
  coil::vstring names;
  try {
    RTC::ConnectorProfileList_var profiles = port->get_connector_profiles();
    for (CORBA::ULong i = 0; i < profiles->length(); ++i)
      names.push_back(static_cast<const char*>(profiles[i].name));
  } catch (const CORBA::Exception&) {
  }
  return names;
}

coil::vstring get_connector_ids(const RTC::PortService_ptr port) {
  coil::vstring ids;
  try {
    RTC::ConnectorProfileList_var profiles = port->get_connector_profiles();
    for (CORBA::ULong i = 0; i < profiles->length(); ++i) {
      ids.push_back(static_cast<const char*>(profiles[i].connector_id));
    }
  } catch (const CORBA::Exception&) {
  }
  return ids;
}

// True when otherport appears in the port list of any connector of localport. CORBA allows
// _is_equivalent() to answer false for two references to the same object, so true is certain but
// false is not; a failed call gives false too.
bool already_connected(const RTC::PortService_ptr localport, const RTC::PortService_ptr otherport) {
  try {
    RTC::ConnectorProfileList_var profiles = localport->get_connector_profiles();
    for (CORBA::ULong i = 0; i < profiles->length(); ++i) {
      for (CORBA::ULong j = 0; j < profiles[i].ports.length(); ++j) {
        if (profiles[i].ports[j]->_is_equivalent(otherport)) return true;
      }
    }
  } catch (const CORBA::Exception&) {
  }
  return false;
}

// Purely local: nothing is connected yet. The caller owns the profile. The order of the ports
// matters, because connect() and disconnect() address the first one.
RTC::ConnectorProfile* create_connector(const std::string& name, const coil::Properties& prop,
                                        const RTC::PortService_ptr port0,
                                        const RTC::PortService_ptr port1) {
  RTC::ConnectorProfile_var profile = new RTC::ConnectorProfile;
  profile->name = CORBA::string_dup(name.c_str());
  profile->connector_id = CORBA::string_dup("");
  // The length must be set before the elements are assigned; indexing past it is not allowed.
  profile->ports.length(2);
  // The sequence releases its elements when destroyed, so it needs references of its own beside
  // the borrowed arguments.
  profile->ports[0] = RTC::PortService::_duplicate(port0);
  profile->ports[1] = RTC::PortService::_duplicate(port1);
  NVUtil::copyFromProperties(profile->properties, prop);
  return profile._retn();
}

// The port may change the inout profile, but that copy is discarded here. A caller that needs the
// connector id has to read it back, for example with get_connector_ids().
RTC::ReturnCode_t connect(const std::string& name, const coil::Properties& prop,
                          const RTC::PortService_ptr port0, const RTC::PortService_ptr port1) {
  if (CORBA::is_nil(port0) || CORBA::is_nil(port1)) return RTC::BAD_PARAMETER;
  RTC::ConnectorProfile_var profile = create_connector(name, prop, port0, port1);
  try {
    return port0->connect(profile.inout());
  } catch (const CORBA::Exception&) {
    return RTC::RTC_ERROR;
  }
}

// A port that is not found comes back nil, so a wrong name and an unreachable component both end
// as BAD_PARAMETER from connect().
RTC::ReturnCode_t connect_by_name(const std::string& name, const coil::Properties& prop,
                                  const RTC::RTObject_ptr rtc0, const std::string& port_name0,
                                  const RTC::RTObject_ptr rtc1, const std::string& port_name1) {
  RTC::PortService_var port0 = get_port_by_name(rtc0, port_name0);
  RTC::PortService_var port1 = get_port_by_name(rtc1, port_name1);
  return connect(name, prop, port0, port1);
}

RTC::ReturnCode_t disconnect(const RTC::ConnectorProfile& connector_prof) {
  // Guards the access to ports[0]; the other ports in the list are not asked.
  if (connector_prof.ports.length() == 0) return RTC::BAD_PARAMETER;
  try {
    return connector_prof.ports[0]->disconnect(connector_prof.connector_id);
  } catch (const CORBA::Exception&) {
    return RTC::RTC_ERROR;
  }
}

// Ends the first connector with this name. The request goes to the first port of its profile,
// which may be the peer and not port_ref. BAD_PARAMETER means that no connector has the name.
RTC::ReturnCode_t disconnect_connector_name(const RTC::PortService_ptr port_ref,
                                            const std::string& conn_name) {
  try {
    RTC::ConnectorProfileList_var profiles = port_ref->get_connector_profiles();
    for (CORBA::ULong i = 0; i < profiles->length(); ++i) {
      if (conn_name == static_cast<const char*>(profiles[i].name)) return disconnect(profiles[i]);
    }
  } catch (const CORBA::Exception&) {
    return RTC::RTC_ERROR;
  }
  return RTC::BAD_PARAMETER;
}

// Unlike the lookup by name, this asks port_ref itself and needs no profile.
RTC::ReturnCode_t disconnect_connector_id(const RTC::PortService_ptr port_ref,
                                          const std::string& conn_id) {
  try {
    return port_ref->disconnect(conn_id.c_str());
  } catch (const CORBA::Exception&) {
    return RTC::RTC_ERROR;
  }
}

RTC::ReturnCode_t disconnect_all(const RTC::PortService_ptr port_ref) {
  try {
    return port_ref->disconnect_all();
  } catch (const CORBA::Exception&) {
    return RTC::RTC_ERROR;
  }
}

coil::Properties get_configuration(const RTC::RTObject_ptr rtc, const std::string& conf_name) {
  try {
    SDOPackage::Configuration_var config = rtc->get_configuration();
    SDOPackage::ConfigurationSet_var set = config->get_configuration_set(conf_name.c_str());
    return toProperties(set.in());
  } catch (const CORBA::Exception&) {
    return coil::Properties();
  }
}

// Fetches the whole set for one value, so get_configuration() is cheaper when several are needed.
std::string get_parameter_by_key(const RTC::RTObject_ptr rtc, const std::string& confset_name,
                                 const std::string& value_name) {
  return get_configuration(rtc, confset_name).getProperty(value_name);
}

// An empty name marks failure, which set_active_configuration() relies on.
std::string get_active_configuration_name(const RTC::RTObject_ptr rtc) {
  try {
    SDOPackage::Configuration_var config = rtc->get_configuration();
    SDOPackage::ConfigurationSet_var set = config->get_active_configuration_set();
    return static_cast<const char*>(set->id);
  } catch (const CORBA::Exception&) {
    return std::string();
  }
}

coil::Properties get_active_configuration(const RTC::RTObject_ptr rtc) {
  try {
    SDOPackage::Configuration_var config = rtc->get_configuration();
    SDOPackage::ConfigurationSet_var set = config->get_active_configuration_set();
    return toProperties(set.in());
  } catch (const CORBA::Exception&) {
    return coil::Properties();
  }
}

// Also makes confset_name the active set, even if another one was active before. The && asks for
// activation only once the set has been stored; if activation then fails, the result is false but
// the stored value is not rolled back.
bool set_configuration(const RTC::RTObject_ptr rtc, const std::string& confset_name,
                       const std::string& value_name, const std::string& value) {
  try {
    SDOPackage::Configuration_var config = rtc->get_configuration();
    SDOPackage::ConfigurationSet_var set = config->get_configuration_set(confset_name.c_str());
    return set_configuration_parameter(config, set.inout(), value_name, value) &&
           config->activate_configuration_set(confset_name.c_str());
  } catch (const CORBA::Exception&) {
    return false;
  }
}

bool set_active_configuration(const RTC::RTObject_ptr rtc, const std::string& value_name,
                              const std::string& value) {
  const std::string active = get_active_configuration_name(rtc);
  return !active.empty() && set_configuration(rtc, active, value_name, value);
}

// Edits the caller's confset in place and then sends all of it, so on false the local copy already
// holds the new value. An existing entry becomes a string whatever type it had.
bool set_configuration_parameter(SDOPackage::Configuration_ptr conf,
                                 SDOPackage::ConfigurationSet& confset,
                                 const std::string& value_name, const std::string& value) {
  const CORBA::Long index = NVUtil::find_index(confset.configuration_data, value_name.c_str());
  if (index < 0) {
    const CORBA::ULong length = confset.configuration_data.length();
    // Growing the sequence keeps the existing entries: with 3 of them the length becomes 4 and the
    // new pair goes to index 3, the old length.
    confset.configuration_data.length(length + 1);
    confset.configuration_data[length] = NVUtil::newNV(value_name.c_str(), value.c_str());
  } else {
    confset.configuration_data[static_cast<CORBA::ULong>(index)].value <<= value.c_str();
  }
  try {
    return conf->set_configuration_set_values(confset);
  } catch (const CORBA::Exception&) {
    return false;
  }
}

}  // namespace CORBA_RTCUtil
