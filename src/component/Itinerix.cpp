#include "component/Itinerix.h"

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "component/MillisecondTick.h"
#include "component/ParameterCheck.h"
#include "component/StatusStamp.h"
#include "path/PathMessage.h"
#include "path/PlanLog.h"
#include "path/PlanRoute.h"
#include "planner/RoutePlanner.h"

namespace itinerix {

Itinerix::Itinerix(RTC::Manager* manager)
    : RTC::DataFlowComponentBase(manager),
      m_startIn("start", m_start),
      m_goalIn("goal", m_goal),
      m_pathOut("path", m_path),
      m_messageOut("message", m_message),
      m_AreaInfoServicePort("AreaInfoService") {
  // Stamps start at zero: the path is never stamped, and the status only by
  // a planning branch.
  m_path.tm.sec = 0;
  m_path.tm.nsec = 0;
  m_message.tm.sec = 0;
  m_message.tm.nsec = 0;
  std::cerr << "------------------------------------------------------------+\n";
  std::cerr << " Itinerix Component (Ver. 11th February 2012)\n";
  std::cerr << "------------------------------------------------------------+\n\n";
}

Itinerix::~Itinerix() = default;

RTC::ReturnCode_t Itinerix::onInitialize() {
  addInPort("start", m_startIn);
  addInPort("goal", m_goalIn);
  addOutPort("path", m_pathOut);
  addOutPort("message", m_messageOut);
  m_AreaInfoServicePort.registerConsumer("AreaInfoService", "ZUV::AreaInfoService",
                                         m_AreaInfoService);
  addPort(m_AreaInfoServicePort);
  bindParameter("RobotSafetyRadius", m_RobotSafetyRadius, kRobotSafetyRadiusDefault,
                robotSafetyRadiusFromText);
  bindParameter("RobotVelocity", m_RobotVelocity, kRobotVelocityDefault, robotVelocityFromText);
  bindParameter("ConstB", m_ConstB, kConstBDefault, constBFromText);
  return RTC::RTC_OK;
}

RTC::ReturnCode_t Itinerix::onActivated(RTC::UniqueId /*ec_id*/) {
  m_startMissing = true;
  m_goalMissing = true;
  return RTC::RTC_OK;
}

RTC::ReturnCode_t Itinerix::onDeactivated(RTC::UniqueId /*ec_id*/) { return RTC::RTC_OK; }

RTC::ReturnCode_t Itinerix::onExecute(RTC::UniqueId /*ec_id*/) {
  bool available = false;
  try {
    available = isServiceAvailable();
  } catch (...) {
    // The provider cannot even be asked: a goal due in this cycle is
    // answered as failed before the exception ends the cycle.
    if (readNewSamples() && m_goal.data.length() != 0) answerFailed();
    throw;
  }
  // Pending samples stay in the buffers while the service is unavailable.
  if (!available || !readNewSamples()) {
    return RTC::RTC_OK;
  }
  if (m_goal.data.length() == 0) {
    // The robot is to stop; the status keeps the stamp it had.
    publishEmptyPath();
    writeStopCount(std::cerr);
    publishStatus(kStatusSuccess);
    writeStopDone(std::cerr);
    return RTC::RTC_OK;
  }
  planAndPublish();
  return RTC::RTC_OK;
}

bool Itinerix::readNewSamples() {
  if (!m_startIn.isNew() && !m_goalIn.isNew()) {
    return false;
  }
  if (m_startIn.isNew()) {
    while (!m_startIn.isEmpty()) {
      m_startIn.read();
    }
    m_startMissing = false;
  }
  if (m_goalIn.isNew()) {
    while (!m_goalIn.isEmpty()) {
      m_goalIn.read();
    }
    m_goalMissing = false;
  }
  return !m_startMissing && !m_goalMissing;
}

void Itinerix::answerFailed() {
  stampMessage();
  publishEmptyPath();
  publishStatus(kStatusFailed);
}

void Itinerix::planAndPublish() {
  stampMessage();
  const Vec2 start(m_start.data.position.x, m_start.data.position.y);
  const Vec2 goal(m_goal.data[0].position.x, m_goal.data[0].position.y);
  writePlanStart(std::cerr, start, goal);
  // A negative margin puts the waypoints outside the doors; a speed that is
  // not positive leaves no usable travel time.
  const std::string unusable = unusableParameters(m_RobotSafetyRadius, m_RobotVelocity);
  if (!unusable.empty()) {
    std::cerr << unusable;
    publishEmptyPath();
    publishStatus(kStatusFailed);
    return;
  }

  // The parameters are read here, once per branch.
  const RoutePlanner* planner = nullptr;
  try {
    planner = &currentPlanner();
  } catch (...) {
    // The robot learns that this goal failed; the exception still ends the
    // cycle and sends the component to the Error state.
    publishEmptyPath();
    publishStatus(kStatusFailed);
    throw;
  }
  // The branch itinerix-plan and the tests run; the path goes out before the
  // log, the status last.
  const PlanResult result = planRoute(*planner, start, goal, m_goal.data[0].heading,
                                      m_RobotSafetyRadius, m_RobotVelocity);
  if (result.status == PlanStatus::Planned) {
    m_path = pathMessage(result.path);
    m_pathOut.write();
  } else {
    publishEmptyPath();
  }
  // In one write: standard error is unbuffered, and a long route would be
  // thousands of small writes.
  std::ostringstream outcome;
  outcome.copyfmt(std::cerr);
  writePlanOutcome(outcome, result);
  std::cerr << outcome.str();
  publishStatus(result.status == PlanStatus::Planned ? kStatusSuccess : kStatusFailed);
}

bool Itinerix::isServiceAvailable() {
  CORBA::Object_ptr service = m_AreaInfoService.getObject();
  if (CORBA::is_nil(service)) {
    std::cerr << "Service port is not conected with service provider.\n";
    return false;
  }
  if (service->_non_existent()) {
    std::cerr << "Service provider is not activated.\n";
    return false;
  }
  return true;
}

const RoutePlanner& Itinerix::currentPlanner() {
  // Without a service the map is empty.
  std::vector<Area> areas;
  const bool changed = isServiceAvailable()
                           ? m_replyReader.fetch(m_AreaInfoService._ptr(), m_planners, areas)
                           : !m_planners.areas().empty();
  return changed ? m_planners.replace(std::move(areas), m_RobotVelocity, m_ConstB)
                 : m_planners.keptFor(m_RobotVelocity, m_ConstB);
}

void Itinerix::publishEmptyPath() {
  m_path.data.length(0);
  m_pathOut.write();
}

void Itinerix::publishStatus(const char* text) {
  m_message.data = text;
  m_messageOut.write();
}

void Itinerix::stampMessage() { m_message.tm = stampOfTick(millisecondTick()); }

}  // namespace itinerix
