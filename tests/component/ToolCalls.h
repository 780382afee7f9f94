// What an operator tool does with a component through its CORBA object:
// find ports, connect and disconnect them, drive the lifecycle, set
// configuration values.
#ifndef ITINERIX_TESTS_COMPONENT_TOOLCALLS_H
#define ITINERIX_TESTS_COMPONENT_TOOLCALLS_H

#include <rtm/RTC.h>

#include <functional>
#include <string>

namespace itinerix::test {

// The port whose profile name is "<instance>.<portName>"; nil when absent.
RTC::PortService_var findPort(RTC::RTObject_ptr component, const std::string& portName);

// Connects two ports with a profile [first, second] through connect() on
// first. dataType names the data type of a push/flush corba_cdr data
// connection; an empty dataType makes a service-port connection. Returns
// the connector id, or "" when connect did not return RTC_OK.
std::string connectPorts(RTC::PortService_ptr first, RTC::PortService_ptr second,
                         const std::string& dataType);

// Connects a service port alone to the provider object ior names, through
// the "port.<typeName>.<instanceName>" key of the connector profile: how a
// tool maps a consumer to a provider that no port offers. Returns the
// connector id, or "" when connect did not return RTC_OK.
std::string connectConsumer(RTC::PortService_ptr port, const std::string& typeName,
                            const std::string& instanceName, const std::string& ior);

// The component's first owned execution context.
RTC::ExecutionContext_var ownedContext(RTC::RTObject_ptr component);
RTC::LifeCycleState stateOf(RTC::RTObject_ptr component);
// Requests the transition and waits until the component is in the target
// state; false when it does not get there within the deadline.
bool activate(RTC::RTObject_ptr component);
bool deactivate(RTC::RTObject_ptr component);
bool reset(RTC::RTObject_ptr component);

// Replaces one value of the "default" set and activates the set, as rtconf
// set does.
void setParameter(RTC::RTObject_ptr component, const char* name, const char* value);
// The string value of one parameter in a configuration set; "" when absent.
std::string parameterValue(RTC::RTObject_ptr component, const char* set, const char* name);

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_COMPONENT_TOOLCALLS_H
