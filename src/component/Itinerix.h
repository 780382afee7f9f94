#ifndef ITINERIX_COMPONENT_ITINERIX_H
#define ITINERIX_COMPONENT_ITINERIX_H

// The ports' data types come before the port headers, as rtc-template
// writes them: OpenRTM-aist's port templates find a type's Any operators
// only when they are declared first.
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

#include <vector>

#include "component/AreaReplyReader.h"
#include "component/PlannerCache.h"
#include "geometry/Vec2.h"
#include "planner/Area.h"

namespace itinerix {

// The global route planner component. Each cycle with new input it fetches
// the whole area map, plans from the newest start pose to the first pose of
// the newest goal list and publishes the path, then the status text. Its
// callbacks run on the execution context's thread only.
class Itinerix : public RTC::DataFlowComponentBase {
 public:
  // Writes the start-up banner to standard error.
  explicit Itinerix(RTC::Manager* manager);
  ~Itinerix() override;

  // Registers the ports, the service consumer and the three parameters.
  RTC::ReturnCode_t onInitialize() override;
  // Planning waits again for a start and a goal sample after every activation.
  RTC::ReturnCode_t onActivated(RTC::UniqueId ec_id) override;
  RTC::ReturnCode_t onDeactivated(RTC::UniqueId ec_id) override;
  // One planning cycle. Exceptions of the remote calls leave the cycle (the
  // middleware logs them and the component goes to the Error state); a goal
  // due in that cycle is first answered with the empty path and
  // "Itinerix:FAILED".
  RTC::ReturnCode_t onExecute(RTC::UniqueId ec_id) override;

 private:
  // True when the consumer holds a reference to an existing object;
  // otherwise writes why to standard error.
  bool isServiceAvailable();
  // The planner over this cycle's map (no areas when the service is gone);
  // the last cycle's when the map server sent the same map.
  const RoutePlanner& currentPlanner();

  // Reads the new start and goal samples; true when both are known and one
  // of them is new, that is, when the cycle is to plan.
  bool readNewSamples();
  // The empty path and "Itinerix:FAILED", stamped now.
  void answerFailed();
  // The branch for a non-empty goal list.
  void planAndPublish();
  void publishEmptyPath();
  void publishStatus(const char* text);
  void stampMessage();

  double m_RobotSafetyRadius;
  double m_RobotVelocity;
  double m_ConstB;
  VEQ::TimedPose2D m_start;
  RTC::InPort<VEQ::TimedPose2D> m_startIn;
  VEQ::TimedPose2DSeq m_goal;
  RTC::InPort<VEQ::TimedPose2DSeq> m_goalIn;
  VEQ::TimedPoseVel2DSeq m_path;
  RTC::OutPort<VEQ::TimedPoseVel2DSeq> m_pathOut;
  RTC::TimedString m_message;
  RTC::OutPort<RTC::TimedString> m_messageOut;
  RTC::CorbaPort m_AreaInfoServicePort;
  RTC::CorbaConsumer<ZUV::AreaInfoService> m_AreaInfoService;
  AreaReplyReader m_replyReader;
  PlannerCache m_planners;
  bool m_startMissing;
  bool m_goalMissing;
};

}  // namespace itinerix

#endif  // ITINERIX_COMPONENT_ITINERIX_H
