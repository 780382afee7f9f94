/*
 * Copies planned poses field by field into the outgoing message sequence, starting either from
 * finished poses or from waypoints that first pass through buildPath.
 */
#include "path/PathMessage.h"

#include <utility>

namespace itinerix {

VEQ::TimedPoseVel2DSeq pathMessage(const std::vector<PathPose>& path) {
  VEQ::TimedPoseVel2DSeq message;
  message.tm.sec = 0;
  message.tm.nsec = 0;
  // Indexing does not grow a CORBA sequence, so its length is set before the loop writes; an empty
  // path gives length 0.
  message.data.length(static_cast<CORBA::ULong>(path.size()));
  for (CORBA::ULong k = 0; k < message.data.length(); ++k) {
    RTC::PoseVel2D& element = message.data[k];
    element.pose.position.x = path[k].x;
    element.pose.position.y = path[k].y;
    element.pose.heading = path[k].heading;
    element.velocities.vx = path[k].vx;
    element.velocities.vy = path[k].vy;
    element.velocities.va = path[k].va;
  }
  return message;
}

VEQ::TimedPoseVel2DSeq buildPathMessage(std::vector<Vec2> waypoints, double velocity,
                                        const RTC::Pose2D& firstGoal) {
  return pathMessage(buildPath(std::move(waypoints), velocity, firstGoal.heading));
}

}  // namespace itinerix
