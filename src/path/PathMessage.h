#ifndef ITINERIX_PATH_PATHMESSAGE_H
#define ITINERIX_PATH_PATHMESSAGE_H

#include <vector>

#include "VEQ.hh"
#include "geometry/Vec2.h"

namespace itinerix {

// The record for the "path" port: buildPath of the waypoints with the first
// goal pose's heading; tm zero, id and error empty.
VEQ::TimedPoseVel2DSeq buildPathMessage(std::vector<Vec2> waypoints, double velocity,
                                        const RTC::Pose2D& firstGoal);

}  // namespace itinerix

#endif  // ITINERIX_PATH_PATHMESSAGE_H
