/*
 * Supplies a component that sends a numbered text in each cycle and one that answers every text it
 * reads with an area id fetched through a service port. PortComponentsInit gives the manager a
 * create and destroy pair for both types, and onInitialize then adds the ports. The constructors
 * bind the data ports to member variables, so onExecute sends by filling the variable before
 * write() and receives by looking at it after read().
 */
#include "PortComponents.h"

#include <sstream>
#include <string>

namespace {

// Each instantiation is a plain function, which is what registerFactory takes for making a
// component of that type.
template <class Component>
RTC::RTObject_impl* create(RTC::Manager* manager) {
  return new Component(manager);
}
void destroy(RTC::RTObject_impl* component) { delete component; }

void registerType(RTC::Manager* manager, const char* type, RTC::RtcNewFunc create) {
  static const char* profileText[] = {"implementation_id",
                                      "",
                                      "type_name",
                                      "",
                                      "description",
                                      "port test component",
                                      "version",
                                      "1.0.0",
                                      "vendor",
                                      "Itinerix",
                                      "category",
                                      "tests",
                                      "activity_type",
                                      "PERIODIC",
                                      "kind",
                                      "DataFlowComponent",
                                      "max_instance",
                                      "1",
                                      "language",
                                      "C++",
                                      "lang_type",
                                      "compile",
                                      ""};
  coil::Properties profile(profileText);
  // The text table is static and common to both types; what tells them apart goes into this call's
  // own profile.
  profile.setDefault("implementation_id", type);
  profile.setDefault("type_name", type);
  manager->registerFactory(profile, create, destroy);
}

}  // namespace

Talker::Talker(RTC::Manager* manager)
    : RTC::DataFlowComponentBase(manager),
      m_textOut("out", m_text),
      m_servicePort("service"),
      m_service(30),
      m_count(0) {}

RTC::ReturnCode_t Talker::onInitialize() {
  addOutPort("out", m_textOut);
  m_servicePort.registerProvider("AreaInfoService", "ZUV::AreaInfoService", m_service);
  addPort(m_servicePort);
  return RTC::RTC_OK;
}

RTC::ReturnCode_t Talker::onExecute(RTC::UniqueId) {
  // Counting comes first, so the third cycle sends "tick 3" with tm.sec 3. The time is the cycle
  // number, not a clock reading, which lets a reader check text and stamp against each other.
  ++m_count;
  m_text.tm.sec = m_count;
  m_text.tm.nsec = 0;
  std::ostringstream text;
  text << "tick " << m_count;
  m_text.data = text.str().c_str();
  m_textOut.write();
  return RTC::RTC_OK;
}

Listener::Listener(RTC::Manager* manager)
    : RTC::DataFlowComponentBase(manager),
      m_textIn("in", m_text),
      m_echoOut("echo", m_echo),
      m_servicePort("service") {}

RTC::ReturnCode_t Listener::onInitialize() {
  addInPort("in", m_textIn);
  addOutPort("echo", m_echoOut);
  // Interface name and type repeat what Talker registers for its provider, so that the two match
  // once the ports are connected.
  m_servicePort.registerConsumer("AreaInfoService", "ZUV::AreaInfoService", m_service);
  addPort(m_servicePort);
  return RTC::RTC_OK;
}

RTC::ReturnCode_t Listener::onExecute(RTC::UniqueId) {
  // Drains the port, so samples that piled up between two cycles are each echoed in this one.
  while (!m_textIn.isEmpty()) {
    m_textIn.read();
    std::string areas = "no service";
    // The nil test must come first: without a provider there is no object to ask. _non_existent is
    // itself a call to the provider's side.
    if (!CORBA::is_nil(m_service.getObject()) && !m_service.getObject()->_non_existent()) {
      ZUV::TimedAreaInfo_var info = m_service->getAreaInfo();
      std::ostringstream text;
      text << "areas " << info->data[0].id;
      areas = text.str();
    }
    // The echo keeps the stamp of its input: "tick 5" with first area id 30 leaves as "tick 5 /
    // areas 30", still with tm.sec 5.
    m_echo.tm = m_text.tm;
    m_echo.data = (std::string(m_text.data) + " / " + areas).c_str();
    m_echoOut.write();
  }
  return RTC::RTC_OK;
}

void PortComponentsInit(RTC::Manager* manager) {
  registerType(manager, "Talker", create<Talker>);
  registerType(manager, "Listener", create<Listener>);
}
