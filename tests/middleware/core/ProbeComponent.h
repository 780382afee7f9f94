// The test component of the core tests. It reports every callback on
// standard output ("event: onActivated 0"), and its behaviour in onExecute
// follows the configuration parameter "Mode":
//   ok     return RTC_OK
//   error  return RTC_ERROR
//   throw  throw std::runtime_error("probe failure")
//   block  call _non_existent() on the object "HangRef" (a peer that never
//          answers)
// "Speed" (double, default 0.5) and "Label" (string, default "none") are
// printed on every cycle ("cycle: <n> Speed=<value> Label=<value>"). The
// component property "fail_initialize" = YES makes onInitialize fail. Its
// ports: InPort "in" and OutPort "out" (RTC::TimedString), CorbaPort
// "service" without interfaces.
#ifndef TESTS_MIDDLEWARE_CORE_PROBECOMPONENT_H
#define TESTS_MIDDLEWARE_CORE_PROBECOMPONENT_H

// clang-format off
#include <rtm/idl/BasicDataTypeSkel.h>
#include <rtm/Manager.h>
#include <rtm/DataFlowComponentBase.h>
#include <rtm/CorbaPort.h>
#include <rtm/DataInPort.h>
#include <rtm/DataOutPort.h>
// clang-format on

#include <string>

class ProbeComponent : public RTC::DataFlowComponentBase {
 public:
  explicit ProbeComponent(RTC::Manager* manager);
  ~ProbeComponent() override;

  RTC::ReturnCode_t onInitialize() override;
  RTC::ReturnCode_t onFinalize() override;
  RTC::ReturnCode_t onStartup(RTC::UniqueId ec_id) override;
  RTC::ReturnCode_t onShutdown(RTC::UniqueId ec_id) override;
  RTC::ReturnCode_t onActivated(RTC::UniqueId ec_id) override;
  RTC::ReturnCode_t onDeactivated(RTC::UniqueId ec_id) override;
  RTC::ReturnCode_t onExecute(RTC::UniqueId ec_id) override;
  RTC::ReturnCode_t onAborting(RTC::UniqueId ec_id) override;
  RTC::ReturnCode_t onError(RTC::UniqueId ec_id) override;
  RTC::ReturnCode_t onReset(RTC::UniqueId ec_id) override;
  RTC::ReturnCode_t onRateChanged(RTC::UniqueId ec_id) override;

 private:
  double m_Speed;
  std::string m_Label;
  std::string m_Mode;
  std::string m_HangRef;
  RTC::TimedString m_in;
  RTC::InPort<RTC::TimedString> m_inIn;
  RTC::TimedString m_out;
  RTC::OutPort<RTC::TimedString> m_outOut;
  RTC::CorbaPort m_servicePort;
  long m_cycles;
};

// Registers the factory of type "Probe" (category "tests").
void ProbeInit(RTC::Manager* manager);

#endif  // TESTS_MIDDLEWARE_CORE_PROBECOMPONENT_H
