#ifndef ITINERIX_PATH_PATHMESSAGE_H
#define ITINERIX_PATH_PATHMESSAGE_H

#include <vector>

#include "VEQ.hh"
#include "geometry/Vec2.h"
#include "path/BuildPath.h"

namespace itinerix {

// The record for the "path" port: the poses in order; tm zero, id and error
// empty.
VEQ::TimedPoseVel2DSeq pathMessage(const std::vector<PathPose>& path);

// pathMessage of buildPath over the waypoints with the first goal pose's
// heading.
VEQ::TimedPoseVel2DSeq buildPathMessage(std::vector<Vec2> waypoints, double velocity,
                                        const RTC::Pose2D& firstGoal);

}  // namespace itinerix

#endif  // ITINERIX_PATH_PATHMESSAGE_H
