/*
 * Converts parameter texts to numbers, reporting those that fail, and separately judges whether
 * the numbers can be planned with. The second step is needed because a text such as "-1" converts
 * without complaint. ConstB goes through the first step only.
 */
#include "component/ParameterCheck.h"

#include <coil/stringutil.h>

#include <cmath>
#include <iostream>
#include <sstream>

namespace itinerix {
namespace {

bool numberOrDefault(double& value, const char* text, const char* name, const char* fallback) {
  if (coil::stringTo(value, text)) return true;
  // A null text is shown as an empty one, since streaming a null character pointer is undefined.
  std::cerr << name << ": \"" << (text != nullptr ? text : "") << "\" is not a number; the default "
            << fallback << " is used instead.\n";
  return false;
}

}  // namespace

bool robotSafetyRadiusFromText(double& value, const char* text) {
  return numberOrDefault(value, text, "RobotSafetyRadius", kRobotSafetyRadiusDefault);
}

bool robotVelocityFromText(double& value, const char* text) {
  return numberOrDefault(value, text, "RobotVelocity", kRobotVelocityDefault);
}

bool constBFromText(double& value, const char* text) {
  return numberOrDefault(value, text, "ConstB", kConstBDefault);
}

std::string unusableParameters(double safetyRadius, double velocity) {
  std::ostringstream reasons;
  // NaN fails both comparisons.
  if (!(std::isfinite(safetyRadius) && safetyRadius >= 0.0)) {
    reasons << "RobotSafetyRadius: " << safetyRadius
            << " is not a finite number of 0 or more; no path is planned with it.\n";
  }
  // Zero is refused here but accepted as a radius, so 0 for both gives this line alone. Infinity
  // would pass the comparison, hence isfinite.
  if (!(std::isfinite(velocity) && velocity > 0.0)) {
    reasons << "RobotVelocity: " << velocity
            << " is not a positive finite number; no path is planned with it.\n";
  }
  return reasons.str();
}

}  // namespace itinerix
