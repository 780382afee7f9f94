// Two components, written as component code is (C++14, the OpenRTM header
// names), that use every kind of port:
//   Talker   OutPort "out" (TimedString "tick <n>" every cycle) and a
//            CorbaPort "service" providing ZUV::AreaInfoService (ids 30, 31);
//   Listener InPort "in", OutPort "echo" and a CorbaPort "service" consuming
//            the AreaInfoService; every sample read is written to "echo" as
//            "<text> / areas <first id>" (or "/ no service").
#ifndef TESTS_MIDDLEWARE_PORTS_PORTCOMPONENTS_H
#define TESTS_MIDDLEWARE_PORTS_PORTCOMPONENTS_H

// clang-format off
#include <rtm/idl/BasicDataTypeSkel.h>
#include <rtm/Manager.h>
#include <rtm/DataFlowComponentBase.h>
#include <rtm/CorbaPort.h>
#include <rtm/DataInPort.h>
#include <rtm/DataOutPort.h>
// clang-format on

#include "AreaInfoServant.h"

class Talker : public RTC::DataFlowComponentBase {
 public:
  explicit Talker(RTC::Manager* manager);
  RTC::ReturnCode_t onInitialize() override;
  RTC::ReturnCode_t onExecute(RTC::UniqueId ec_id) override;

 private:
  RTC::TimedString m_text;
  RTC::OutPort<RTC::TimedString> m_textOut;
  RTC::CorbaPort m_servicePort;
  porttest::AreaInfoServant m_service;
  CORBA::ULong m_count;
};

class Listener : public RTC::DataFlowComponentBase {
 public:
  explicit Listener(RTC::Manager* manager);
  RTC::ReturnCode_t onInitialize() override;
  RTC::ReturnCode_t onExecute(RTC::UniqueId ec_id) override;

 private:
  RTC::TimedString m_text;
  RTC::InPort<RTC::TimedString> m_textIn;
  RTC::TimedString m_echo;
  RTC::OutPort<RTC::TimedString> m_echoOut;
  RTC::CorbaPort m_servicePort;
  RTC::CorbaConsumer<ZUV::AreaInfoService> m_service;
};

// Registers the factories "Talker" and "Listener".
void PortComponentsInit(RTC::Manager* manager);

#endif  // TESTS_MIDDLEWARE_PORTS_PORTCOMPONENTS_H
