/*
 * Works on a component through its CORBA references alone. Ports are looked up by their full
 * profile name and joined by a connector profile whose properties select the kind of connection.
 * Lifecycle requests go to the component's first owned execution context, which is then polled for
 * the resulting state. Configuration values are fetched, changed in a local copy and sent back.
 */
#include "ToolCalls.h"

#include <rtm/CORBA_SeqUtil.h>
#include <rtm/NVUtil.h>

#include "support/Polling.h"

namespace itinerix::test {

RTC::PortService_var findPort(RTC::RTObject_ptr component, const std::string& portName) {
  const RTC::ComponentProfile_var profile = component->get_component_profile();
  // Port profiles carry the instance name as a prefix: port AreaInfoService of an instance called
  // peer0 is "peer0.AreaInfoService".
  const std::string wanted = std::string(profile->instance_name.in()) + "." + portName;
  RTC::PortServiceList_var ports = component->get_ports();
  for (CORBA::ULong i = 0; i < ports->length(); ++i) {
    const RTC::PortProfile_var portProfile = ports[i]->get_port_profile();
    if (wanted == portProfile->name.in()) {
      // The list releases its references when it goes out of scope, so the caller needs one of its
      // own.
      return RTC::PortService::_duplicate(ports[i].in());
    }
  }
  return RTC::PortService::_nil();
}

std::string connectPorts(RTC::PortService_ptr first, RTC::PortService_ptr second,
                         const std::string& dataType) {
  RTC::ConnectorProfile profile;
  profile.name = "test";
  profile.connector_id = "";
  profile.ports.length(2);
  // The sequence releases what it holds, while the arguments are only borrowed from the caller;
  // duplicating keeps the two counts apart.
  profile.ports[0] = RTC::PortService::_duplicate(first);
  profile.ports[1] = RTC::PortService::_duplicate(second);
  if (dataType.empty()) {
    CORBA_SeqUtil::push_back(profile.properties, NVUtil::newNV("port.port_type", "CorbaPort"));
  } else {
    CORBA_SeqUtil::push_back(profile.properties,
                             NVUtil::newNV("dataport.interface_type", "corba_cdr"));
    CORBA_SeqUtil::push_back(profile.properties, NVUtil::newNV("dataport.dataflow_type", "push"));
    // A flush subscription pushes the data within the writer's own call, without a publisher
    // thread in between.
    CORBA_SeqUtil::push_back(profile.properties,
                             NVUtil::newNV("dataport.subscription_type", "flush"));
    CORBA_SeqUtil::push_back(profile.properties,
                             NVUtil::newNV("dataport.data_type", dataType.c_str()));
  }
  if (first->connect(profile) != RTC::RTC_OK) return "";
  // connect() takes the profile as an inout argument, so the id is read back from it after the
  // call.
  return profile.connector_id.in();
}

std::string connectConsumer(RTC::PortService_ptr port, const std::string& typeName,
                            const std::string& instanceName, const std::string& ior) {
  RTC::ConnectorProfile profile;
  profile.name = "test";
  profile.connector_id = "";
  profile.ports.length(1);
  profile.ports[0] = RTC::PortService::_duplicate(port);
  CORBA_SeqUtil::push_back(profile.properties, NVUtil::newNV("port.port_type", "CorbaPort"));
  // Type name "ZUV::AreaInfoService" and instance name "AreaInfoService" give the key
  // "port.ZUV::AreaInfoService.AreaInfoService".
  const std::string key = "port." + typeName + "." + instanceName;
  CORBA_SeqUtil::push_back(profile.properties, NVUtil::newNV(key.c_str(), ior.c_str()));
  if (port->connect(profile) != RTC::RTC_OK) return "";
  return profile.connector_id.in();
}

// The component must own at least one context, since the first entry is read without looking at
// the length.
RTC::ExecutionContext_var ownedContext(RTC::RTObject_ptr component) {
  RTC::ExecutionContextList_var contexts = component->get_owned_contexts();
  return RTC::ExecutionContext::_duplicate(contexts[0].in());
}

RTC::LifeCycleState stateOf(RTC::RTObject_ptr component) {
  return ownedContext(component)->get_component_state(component);
}

namespace {

// The result of the request itself is not looked at; only the state seen afterwards counts. A
// refused request therefore shows as an expired wait, and a component already in the target state
// can succeed at once.
bool transition(RTC::RTObject_ptr component, RTC::LifeCycleState target,
                const std::function<void(RTC::ExecutionContext_ptr)>& request) {
  const RTC::ExecutionContext_var context = ownedContext(component);
  request(context.in());
  return waitUntil([&] { return context->get_component_state(component) == target; });
}

}  // namespace

bool activate(RTC::RTObject_ptr component) {
  return transition(component, RTC::ACTIVE_STATE, [component](RTC::ExecutionContext_ptr context) {
    context->activate_component(component);
  });
}

bool deactivate(RTC::RTObject_ptr component) {
  return transition(component, RTC::INACTIVE_STATE, [component](RTC::ExecutionContext_ptr context) {
    context->deactivate_component(component);
  });
}

bool reset(RTC::RTObject_ptr component) {
  return transition(component, RTC::INACTIVE_STATE, [component](RTC::ExecutionContext_ptr context) {
    context->reset_component(component);
  });
}

// Changes a local copy of the whole set and sends it back. A name that is not in the set adds
// nothing: the set goes back unchanged and is still activated.
void setParameter(RTC::RTObject_ptr component, const char* name, const char* value) {
  const SDOPackage::Configuration_var configuration = component->get_configuration();
  SDOPackage::ConfigurationSet_var set = configuration->get_configuration_set("default");
  for (CORBA::ULong i = 0; i < set->configuration_data.length(); ++i) {
    if (std::string(set->configuration_data[i].name.in()) == name) {
      set->configuration_data[i].value <<= value;
    }
  }
  configuration->set_configuration_set_values(set.in());
  // Activated after the values are stored, so that the activation works with the new ones.
  configuration->activate_configuration_set("default");
}

std::string parameterValue(RTC::RTObject_ptr component, const char* set, const char* name) {
  const SDOPackage::Configuration_var configuration = component->get_configuration();
  const SDOPackage::ConfigurationSet_var values = configuration->get_configuration_set(set);
  for (CORBA::ULong i = 0; i < values->configuration_data.length(); ++i) {
    if (std::string(values->configuration_data[i].name.in()) == name) {
      const char* text = nullptr;
      // The extracted text still belongs to the Any inside values; returning a std::string copies
      // it in time. A value that is not a string fails the extraction and ends up as "", just like
      // an absent name.
      if (values->configuration_data[i].value >>= text) return text;
    }
  }
  return "";
}

}  // namespace itinerix::test
