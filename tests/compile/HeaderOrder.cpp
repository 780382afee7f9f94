// The component's port types and headers in the order rtc-template writes
// them (data types first), or, with ITINERIX_PORT_HEADERS_FIRST, in the order
// OpenRTM-aist refuses to compile. Never run: compiling is the test.
#ifdef ITINERIX_PORT_HEADERS_FIRST
// clang-format off
#include <rtm/Manager.h>
#include <rtm/DataFlowComponentBase.h>
#include <rtm/CorbaPort.h>
#include <rtm/DataInPort.h>
#include <rtm/DataOutPort.h>
#include <rtm/idl/BasicDataTypeSkel.h>
#include "VEQ.hh"
#include "ZUV.hh"
// clang-format on
#else
// clang-format off
#include <rtm/idl/BasicDataTypeSkel.h>
#include "VEQ.hh"
#include "ZUV.hh"
#include <rtm/Manager.h>
#include <rtm/DataFlowComponentBase.h>
#include <rtm/CorbaPort.h>
#include <rtm/DataInPort.h>
#include <rtm/DataOutPort.h>
// clang-format on
#endif

namespace {

struct PortsOfThePlanner {
  VEQ::TimedPose2D start;
  RTC::InPort<VEQ::TimedPose2D> startIn{"start", start};
  VEQ::TimedPose2DSeq goal;
  RTC::InPort<VEQ::TimedPose2DSeq> goalIn{"goal", goal};
  VEQ::TimedPoseVel2DSeq path;
  RTC::OutPort<VEQ::TimedPoseVel2DSeq> pathOut{"path", path};
  RTC::TimedString message;
  RTC::OutPort<RTC::TimedString> messageOut{"message", message};
};

}  // namespace

// Referenced so that the members are instantiated.
void itinerixHeaderOrderProbe() { PortsOfThePlanner ports; }
