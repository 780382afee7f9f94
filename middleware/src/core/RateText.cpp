/*
 * Converts a configured rate and words the message for a rejected one; a rejected text, such as
 * "0" or "-5", leaves the caller's rate unchanged.
 */
#include "RateText.h"

#include <coil/stringutil.h>

#include <cmath>

namespace RTC {
namespace core {

bool parseRate(const std::string& text, double& rate) {
  double value = 0.0;
  if (!coil::stringTo(value, text.c_str()) || !std::isfinite(value) || value <= 0.0) return false;
  rate = value;
  return true;
}

std::string badRateText(const std::string& key, const std::string& text) {
  return key + ": \"" + text + "\" is not a positive rate in Hz";
}

}  // namespace core
}  // namespace RTC
