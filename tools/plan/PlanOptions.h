#ifndef ITINERIX_TOOLS_PLAN_PLANOPTIONS_H
#define ITINERIX_TOOLS_PLAN_PLANOPTIONS_H

#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/Vec2.h"

namespace itinerix {

// The component's configuration defaults.
constexpr double kDefaultSafetyRadius = 1.0;
constexpr double kDefaultVelocity = 0.5;
constexpr double kDefaultConstB = 0.341;

struct PlanOptions {
  std::string mapPath;
  Vec2 start;
  Vec2 goal;
  double goalHeading = 0;
  double safetyRadius = kDefaultSafetyRadius;
  double velocity = kDefaultVelocity;
  double constB = kDefaultConstB;
  bool json = false;
  bool warnings = true;  // the map's warnings on standard error
  bool help = false;
  std::string svgPath;
};

// A bad command line; the message names the option and what is wrong with it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arguments after the program name. --help wins over everything else;
// otherwise --map, --start and --goal are required and every number must be
// finite. Throws UsageError.
PlanOptions parsePlanOptions(const std::vector<std::string>& args);

extern const char* const kPlanUsage;

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_PLAN_PLANOPTIONS_H
