/*
 * Plans every query of a fuzzed case against one decoded area reply and collects each broken
 * invariant as text instead of stopping at it. The reply is converted once into a planner that all
 * queries share, and a small reply also gets a second, reference planner. Each query is resolved
 * to a start and a goal, planned, compared with the reference if there is one, and then checked by
 * the rules of its status. A single Violations object is passed down through the helpers and
 * emptied into the report at the end.
 */
#include "PlanningCycle.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <utility>

#include "ReferencePlanRoute.h"
#include "Violations.h"
#include "component/AreasFromReply.h"
#include "path/PathMessage.h"
#include "path/PlanRoute.h"
#include "planner/RoutePlanner.h"

namespace itinerix {
namespace fuzz {

namespace {

// NaN coordinates are legitimate results, so points compare by bits.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Stricter than ==, which holds 0.0 and -0.0 equal: here they differ, and a NaN matches a NaN of
// the same bits.
bool sameBits(Vec2 a, Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }

// Between two implementations only NaN-ness of a NaN is a result (its sign and
// payload depend on operand order); every other value matches bit for bit.
bool sameValue(double a, double b) { return sameBits(a, b) || (std::isnan(a) && std::isnan(b)); }
// The reference computes with point and pose types of its own.
template <class A, class B>
bool samePoint(A a, B b) {
  return sameValue(a.x, b.x) && sameValue(a.y, b.y);
}

// The sizes are compared first because one index then runs through both vectors.
template <class A, class B>
bool samePoints(const std::vector<A>& a, const std::vector<B>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (!samePoint(a[k], b[k])) return false;
  }
  return true;
}

template <class A, class B>
bool samePath(const std::vector<A>& a, const std::vector<B>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (!sameValue(a[k].x, b[k].x) || !sameValue(a[k].y, b[k].y) ||
        !sameValue(a[k].heading, b[k].heading) || !sameValue(a[k].vx, b[k].vx) ||
        !sameValue(a[k].vy, b[k].vy) || !sameValue(a[k].va, b[k].va))
      return false;
  }
  return true;
}

// The two planners have area types of their own, so routes are compared as lists of ids, in which
// order and repeats count.
std::vector<int> routeIds(const PlanResult& result) {
  std::vector<int> ids;
  for (const Area& area : result.route) ids.push_back(area.getId());
  return ids;
}

std::vector<int> routeIds(const reference::Plan& plan) {
  std::vector<int> ids;
  for (const reference::Area& area : plan.route) ids.push_back(area.id);
  return ids;
}

std::string logOf(Vec2 start, Vec2 goal, const PlanResult& result) {
  std::ostringstream log;
  writePlanLog(log, start, goal, result);
  return log.str();
}

// Uses the reference's own writer, so comparing the two texts covers the log format as well as the
// plan.
std::string logOf(Vec2 start, Vec2 goal, const reference::Plan& plan) {
  std::ostringstream log;
  reference::writePlanLog(log, reference::Point{start.x, start.y}, reference::Point{goal.x, goal.y},
                          plan);
  return log.str();
}

// Small maps only: the literal planner scans every area for every step.
bool comparedWithTheReference(const ZUV::TimedAreaInfo& reply) {
  // Checking the area count first also limits the summing loop to kReferenceAreas rounds. Both
  // limits are inclusive: 64 areas of 8 corners make 512 and are still compared, one corner more
  // is not.
  if (reply.data.length() > kReferenceAreas) return false;
  CORBA::ULong corners = 0;
  for (CORBA::ULong i = 0; i < reply.data.length(); ++i) corners += reply.data[i].vertexes.length();
  return corners <= kReferenceCorners;
}

// Each part is compared even if an earlier one differs, so a report shows how far the two results
// diverge.
void compareWithTheReference(Violations& v, const PlanResult& production,
                             const reference::Plan& literal, Vec2 start, Vec2 goal) {
  v.expect(production.status == literal.status, "production and reference differ: status");
  v.expect(routeIds(production) == routeIds(literal), "production and reference differ: route");
  v.expect(samePoints(production.waypoints, literal.waypoints),
           "production and reference differ: waypoints");
  v.expect(samePath(production.path, literal.path), "production and reference differ: path");
  v.expect(logOf(start, goal, production) == logOf(start, goal, literal),
           "production and reference differ: log");
}

// Holds for results of status Planned only. Besides the result itself it checks the path message
// built from the waypoints.
void checkPlanned(Violations& v, const RoutePlanner& planner, Vec2 start, Vec2 goal,
                  const CycleParams& params, const PlanResult& result) {
  const std::vector<Vec2>& w = result.waypoints;
  v.expect(w.size() >= 2, "a planned path with fewer than two waypoints");
  // Without this return, front() and back() would be undefined on an empty vector, and size() - 1
  // would wrap around.
  if (w.size() < 2) return;
  v.expect(sameBits(w.front(), start), "the first waypoint is not the start");
  v.expect(sameBits(w.back(), goal), "the last waypoint is not the goal");
  // A waypoint for each border plus start and goal is the most there can be: a route of 3 areas
  // has 2 borders and so at most 4 waypoints. Fewer are allowed.
  v.expect(w.size() <= result.borders.size() + 2, "more waypoints than borders + 2");
  v.expect(result.borders.size() + 1 == result.route.size() || result.route.empty(),
           "border count does not match the route");
  // An empty route is valid only when both points have the same area id, since no border has to be
  // crossed then.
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
  // The start is not part of the message. Three waypoints give two poses, and pose k stands for
  // waypoint k + 1.
  v.expect(message.data.length() == w.size() - 1, "path length is not waypoints - 1");
  v.expect(message.id.length() == 0 && message.error.length() == 0,
           "the path record carries ids or errors");
  // The loop below reads w[k + 1], which could run past the end if the lengths disagreed. Past
  // this point there is at least one pose, so the last index is valid too.
  if (message.data.length() != w.size() - 1) return;
  for (CORBA::ULong k = 0; k < message.data.length(); ++k) {
    const RTC::Pose2D& pose = message.data[k].pose;
    v.expect(sameBits(Vec2(pose.position.x, pose.position.y), w[k + 1]),
             "a path pose is not its waypoint");
  }
  const RTC::PoseVel2D& last = message.data[message.data.length() - 1];
  // The heading is compared by bits because a requested NaN would not equal itself.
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
  std::unique_ptr<const reference::RoutePlanner> literal;
  if (comparedWithTheReference(reply)) {
    // Converts the reply again, so the reference planner works on areas of its own. The pointer
    // stays null for larger replies, and the comparison in the loop is then skipped.
    literal = std::make_unique<const reference::RoutePlanner>(areasFromReply(reply),
                                                              params.velocity, params.constB);
  }
  for (const Query& query : params.queries) {
    const Vec2 start = resolvePoint(reply, query.start);
    const Vec2 goal = resolvePoint(reply, query.goal);
    const PlanResult result =
        planRoute(planner, start, goal, params.goalHeading, params.safetyRadius, params.velocity);
    report.statuses.push_back(result.status);
    // Runs for every status and every map size, so the log writer is also exercised where no
    // reference result exists.
    v.expect(!logOf(start, goal, result).empty(), "the cycle wrote no log");
    if (literal) {
      compareWithTheReference(v, result,
                              reference::planRoute(*literal, start, goal, params.goalHeading,
                                                   params.safetyRadius, params.velocity),
                              start, goal);
    }
    switch (result.status) {
      case PlanStatus::Planned:
        checkPlanned(v, planner, start, goal, params, result);
        break;
      case PlanStatus::OutOfArea:
        // The status has to be justified by the planner's own lookup: at least one of the points
        // must lie in no area.
        v.expect(planner.getAreaId(start) == kNoArea || planner.getAreaId(goal) == kNoArea,
                 "out of area although both points were located");
        v.expect(result.waypoints.empty() && result.path.empty(), "a failure carries a path");
        break;
      case PlanStatus::NoPath:
        // Points that share an area id can be joined without a route, so NoPath is right only when
        // the ids differ.
        v.expect(planner.getAreaId(start) != planner.getAreaId(goal),
                 "no path although both points share an area id");
        v.expect(result.waypoints.empty() && result.path.empty(), "a failure carries a path");
        break;
    }
  }
  // Taken after the last query, so the report holds the violations of all queries together, while
  // statuses has one entry per query in their order.
  report.violations = v.take();
  return report;
}

}  // namespace fuzz
}  // namespace itinerix
