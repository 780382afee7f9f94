#ifndef ITINERIX_PLANNER_SEARCHNODE_H
#define ITINERIX_PLANNER_SEARCHNODE_H

namespace itinerix {

// Search bookkeeping of one area, indexed by its position in the planner.
// cost and estimate are set once, before the area is queued, and never change.
// Whether it is open or closed the search state keeps apart (SearchState).
struct SearchNode {
  double cost = 0;
  double estimate = 0;
  int parent = 0;
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_SEARCHNODE_H
