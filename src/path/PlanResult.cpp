/*
 * Gives each planning status a printable name.
 */
#include "path/PlanResult.h"

namespace itinerix {

const char* toString(PlanStatus status) {
  switch (status) {
    case PlanStatus::Planned:
      return "Planned";
    case PlanStatus::OutOfArea:
      return "OutOfArea";
    case PlanStatus::NoPath:
      return "NoPath";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

std::ostream& operator<<(std::ostream& os, PlanStatus status) { return os << toString(status); }

}  // namespace itinerix
