#include "PlanningCycle.h"

#include <cstring>
#include <sstream>
#include <utility>

#include "component/AreasFromReply.h"
#include "path/PathMessage.h"
#include "path/PlanRoute.h"
#include "planner/RoutePlanner.h"

namespace itinerix {
namespace fuzz {

namespace {

// NaN coordinates are legitimate results, so points compare by bits.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(Vec2 a, Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }

class Violations {
 public:
  void expect(bool holds, const std::string& what) {
    if (!holds) m_list.push_back(what);
  }
  std::vector<std::string> take() { return std::move(m_list); }

 private:
  std::vector<std::string> m_list;
};

void checkPlanned(Violations& v, const RoutePlanner& planner, Vec2 start, Vec2 goal,
                  const CycleParams& params, const PlanResult& result) {
  const std::vector<Vec2>& w = result.waypoints;
  v.expect(w.size() >= 2, "a planned path with fewer than two waypoints");
  if (w.size() < 2) return;
  v.expect(sameBits(w.front(), start), "the first waypoint is not the start");
  v.expect(sameBits(w.back(), goal), "the last waypoint is not the goal");
  v.expect(w.size() <= result.borders.size() + 2, "more waypoints than borders + 2");
  v.expect(result.borders.size() + 1 == result.route.size() || result.route.empty(),
           "border count does not match the route");
  if (result.route.empty()) {
    v.expect(planner.getAreaId(start) == planner.getAreaId(goal),
             "an empty route between areas of different ids was planned");
  } else {
    v.expect(result.route.front().getId() == planner.getAreaId(start),
             "the route does not leave from the start's area");
    v.expect(result.route.back().getId() == planner.getAreaId(goal),
             "the route does not end in the goal's area");
  }

  RTC::Pose2D firstGoal;
  firstGoal.position.x = goal.x;
  firstGoal.position.y = goal.y;
  firstGoal.heading = params.goalHeading;
  const VEQ::TimedPoseVel2DSeq message = buildPathMessage(w, params.velocity, firstGoal);
  v.expect(message.data.length() == w.size() - 1, "path length is not waypoints - 1");
  v.expect(message.id.length() == 0 && message.error.length() == 0,
           "the path record carries ids or errors");
  if (message.data.length() != w.size() - 1) return;
  for (CORBA::ULong k = 0; k < message.data.length(); ++k) {
    const RTC::Pose2D& pose = message.data[k].pose;
    v.expect(sameBits(Vec2(pose.position.x, pose.position.y), w[k + 1]),
             "a path pose is not its waypoint");
  }
  const RTC::PoseVel2D& last = message.data[message.data.length() - 1];
  v.expect(sameBits(last.pose.heading, params.goalHeading), "the goal pose lost its heading");
  v.expect(last.velocities.vx == 0 && last.velocities.vy == 0 && last.velocities.va == 0,
           "the goal pose is not at rest");
}

}  // namespace

CycleReport runPlanningCycle(const ZUV::TimedAreaInfo& reply, const CycleParams& params) {
  CycleReport report;
  Violations v;
  const RoutePlanner planner(areasFromReply(reply), params.velocity, params.constB);
  v.expect(planner.areas().size() == reply.data.length(), "conversion lost or added areas");
  for (const Query& query : params.queries) {
    const Vec2 start = resolvePoint(reply, query.start);
    const Vec2 goal = resolvePoint(reply, query.goal);
    const PlanResult result =
        planRoute(planner, start, goal, params.goalHeading, params.safetyRadius, params.velocity);
    report.statuses.push_back(result.status);
    std::ostringstream log;
    writePlanLog(log, start, goal, result);
    v.expect(!log.str().empty(), "the cycle wrote no log");
    switch (result.status) {
      case PlanStatus::Planned:
        checkPlanned(v, planner, start, goal, params, result);
        break;
      case PlanStatus::OutOfArea:
        v.expect(planner.getAreaId(start) == kNoArea || planner.getAreaId(goal) == kNoArea,
                 "out of area although both points were located");
        v.expect(result.waypoints.empty() && result.path.empty(), "a failure carries a path");
        break;
      case PlanStatus::NoPath:
        v.expect(planner.getAreaId(start) != planner.getAreaId(goal),
                 "no path although both points share an area id");
        v.expect(result.waypoints.empty() && result.path.empty(), "a failure carries a path");
        break;
    }
  }
  report.violations = v.take();
  return report;
}

}  // namespace fuzz
}  // namespace itinerix
