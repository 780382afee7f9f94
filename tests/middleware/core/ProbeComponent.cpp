/*
 * Provides a component that makes its life visible from outside the process: its callbacks other
 * than onError() print a line, which a test reads from the host's standard output. ProbeInit()
 * registers the profile and the factory functions, through which the manager makes and deletes
 * instances. onInitialize() binds the configuration parameters to members and registers the ports;
 * from then on onExecute() takes its behaviour from those members.
 */
#include "ProbeComponent.h"

#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

// Keys and values take turns, so entries must be added in pairs. "conf.<set>.<name>" fills a
// configuration set: activating "fast" changes Speed from 0.5 to 2.5.
const char* probe_spec[] = {"implementation_id",
                            "Probe",
                            "type_name",
                            "Probe",
                            "description",
                            "core test component",
                            "version",
                            "1.0.0",
                            "vendor",
                            "itinerix-tests",
                            "category",
                            "tests",
                            "activity_type",
                            "PERIODIC",
                            "kind",
                            "DataFlowComponent",
                            "max_instance",
                            "0",
                            "language",
                            "C++",
                            "lang_type",
                            "compile",
                            "conf.default.Speed",
                            "0.5",
                            "conf.default.Label",
                            "none",
                            "conf.default.Mode",
                            "ok",
                            "conf.default.HangRef",
                            "",
                            "conf.fast.Speed",
                            "2.5",
                            "conf.__widget__.Speed",
                            "text",
                            ""};

// Whole lines in one insertion: the layer's logger may write to the same
// stream from another thread.
void say(const std::string& line) { std::cout << line + "\n" << std::flush; }

void event(const std::string& name, RTC::UniqueId ec_id) {
  say("event: " + name + ' ' + std::to_string(ec_id));
}

// Paired with deleteProbe(): what is made with new here is deleted there, and the manager is given
// both together.
RTC::RTObject_impl* createProbe(RTC::Manager* manager) { return new ProbeComponent(manager); }

void deleteProbe(RTC::RTObject_impl* rtc) { delete rtc; }

}  // namespace

// Each data port is built on its variable, m_in or m_out. The class declares the variables before
// the ports, so they exist by then; keep that order.
ProbeComponent::ProbeComponent(RTC::Manager* manager)
    : RTC::DataFlowComponentBase(manager),
      m_Speed(0.0),
      m_inIn("in", m_in),
      m_outOut("out", m_out),
      m_servicePort("service"),
      m_cycles(0) {}

// Lets a test see that the instance was really deleted and not just finalized.
ProbeComponent::~ProbeComponent() { say("event: destroyed"); }

RTC::ReturnCode_t ProbeComponent::onInitialize() {
  // This callback gets no context id, so -1 stands in for it and the line reads "event:
  // onInitialize -1".
  event("onInitialize", -1);
  // Binding ties the member to the parameter, so a configuration change reaches onExecute()
  // without any code here. The defaults repeat those in probe_spec; change both together.
  bindParameter("Speed", m_Speed, "0.5");
  bindParameter("Label", m_Label, "none");
  bindParameter("Mode", m_Mode, "ok");
  bindParameter("HangRef", m_HangRef, "");
  addInPort("in", m_inIn);
  addOutPort("out", m_outOut);
  addPort(m_servicePort);
  // A second registration under a taken name is refused.
  say(std::string("ports: again ") + (addInPort("in", m_inIn) ? "accepted" : "refused"));
  // Tested last, so a failing initialization leaves behind bound parameters and registered ports
  // that the manager has to clean up.
  if (getProperties().getProperty("fail_initialize") == "YES") return RTC::RTC_ERROR;
  return RTC::RTC_OK;
}

RTC::ReturnCode_t ProbeComponent::onFinalize() {
  event("onFinalize", -1);
  return RTC::RTC_OK;
}

RTC::ReturnCode_t ProbeComponent::onStartup(RTC::UniqueId ec_id) {
  event("onStartup", ec_id);
  return RTC::RTC_OK;
}

RTC::ReturnCode_t ProbeComponent::onShutdown(RTC::UniqueId ec_id) {
  event("onShutdown", ec_id);
  return RTC::RTC_OK;
}

RTC::ReturnCode_t ProbeComponent::onActivated(RTC::UniqueId ec_id) {
  event("onActivated", ec_id);
  if (getProperties().getProperty("fail_activate") == "YES") return RTC::RTC_ERROR;
  return RTC::RTC_OK;
}

RTC::ReturnCode_t ProbeComponent::onDeactivated(RTC::UniqueId ec_id) {
  event("onDeactivated", ec_id);
  return RTC::RTC_OK;
}

// The line is printed before m_Mode is looked at, so a cycle that fails, throws or blocks is
// counted too. With the defaults the first one reads "cycle: 1 Speed=0.5 Label=none".
RTC::ReturnCode_t ProbeComponent::onExecute(RTC::UniqueId) {
  std::ostringstream line;
  line << "cycle: " << ++m_cycles << " Speed=" << m_Speed << " Label=" << m_Label;
  say(line.str());
  if (m_Mode == "error") return RTC::RTC_ERROR;
  if (m_Mode == "throw") throw std::runtime_error("probe failure");
  if (m_Mode == "block") {
    CORBA::ORB_var orb = RTC::Manager::instance().getORB();
    CORBA::Object_var peer = orb->string_to_object(m_HangRef.c_str());
    // The answer is ignored; the call is made for the time it holds up this cycle.
    peer->_non_existent();
  }
  return RTC::RTC_OK;
}

RTC::ReturnCode_t ProbeComponent::onAborting(RTC::UniqueId ec_id) {
  event("onAborting", ec_id);
  return RTC::RTC_OK;
}

// Prints nothing, since it is called again on every cycle in the error state and would flood the
// event list.
RTC::ReturnCode_t ProbeComponent::onError(RTC::UniqueId) { return RTC::RTC_OK; }

RTC::ReturnCode_t ProbeComponent::onReset(RTC::UniqueId ec_id) {
  event("onReset", ec_id);
  return RTC::RTC_OK;
}

RTC::ReturnCode_t ProbeComponent::onRateChanged(RTC::UniqueId ec_id) {
  event("onRateChanged", ec_id);
  return RTC::RTC_OK;
}

// Has to run before createComponent("Probe"), which finds the factory by the type registered here.
void ProbeInit(RTC::Manager* manager) {
  coil::Properties profile(probe_spec, 2147483647);
  manager->registerFactory(profile, createProbe, deleteProbe);
}
