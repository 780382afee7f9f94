#ifndef ITINERIX_COMPONENT_PARAMETERCHECK_H
#define ITINERIX_COMPONENT_PARAMETERCHECK_H

#include <string>

namespace itinerix {

// The defaults of the three configuration parameters, as bound.
constexpr const char* kRobotSafetyRadiusDefault = "1.0";
constexpr const char* kRobotVelocityDefault = "0.5";
constexpr const char* kConstBDefault = "0.341";

// The middleware's standard conversion of a parameter text, for
// bindParameter. When it fails the middleware puts the default back; these
// say so first, in one line on standard error naming the parameter, the
// text given and the default used instead.
bool robotSafetyRadiusFromText(double& value, const char* text);
bool robotVelocityFromText(double& value, const char* text);
bool constBFromText(double& value, const char* text);

// Why a path must not be planned with these values: one line for a safety
// radius that is not a finite number of 0 or more, one for a velocity that
// is not a positive finite number. Empty when both can be used.
std::string unusableParameters(double safetyRadius, double velocity);

}  // namespace itinerix

#endif  // ITINERIX_COMPONENT_PARAMETERCHECK_H
