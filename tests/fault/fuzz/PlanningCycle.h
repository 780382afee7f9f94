#ifndef ITINERIX_TESTS_FAULT_FUZZ_PLANNINGCYCLE_H
#define ITINERIX_TESTS_FAULT_FUZZ_PLANNINGCYCLE_H

#include <string>
#include <vector>

#include "CycleParams.h"
#include "ZUV.hh"
#include "path/PlanResult.h"

namespace itinerix {
namespace fuzz {

struct CycleReport {
  std::vector<PlanStatus> statuses;     // one per query
  std::vector<std::string> violations;  // broken invariants; empty when sound
};

// What the component does with one reply: conversion, one planner, and for
// every query the planning branch, its log text and the path record. The
// invariants of a published result: a planned path starts at the start and
// ends at the goal with the requested heading and zero velocity, has one pose
// per waypoint after the start, its route runs from the start's area to the
// goal's, and a failure publishes nothing planned.
// A reply of at most kReferenceAreas areas and kReferenceCorners corners in
// all is planned by the literal reference planner too, and every result must
// be the same: status, route, waypoints, path and log. (The literal planner
// on larger maps would cut the fuzzer's throughput several times over.)
CycleReport runPlanningCycle(const ZUV::TimedAreaInfo& reply, const CycleParams& params);

constexpr unsigned kReferenceAreas = 64;
constexpr unsigned kReferenceCorners = 512;

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_PLANNINGCYCLE_H
