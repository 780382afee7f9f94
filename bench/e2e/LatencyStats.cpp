/*
 * Sorts its own copy of the timings and picks the median and the 90th percentile from the ordered
 * values.
 */
#include "LatencyStats.h"

#include <algorithm>
#include <cmath>

namespace itinerix {
namespace e2e {

LatencyStats summarise(std::vector<double> samples) {
  LatencyStats stats;
  if (samples.empty()) return stats;
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  stats.median = n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
  // For 15 samples, 0.9 * 15 = 13.5 rounds up to rank 14, which is index 13.
  const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(n)));
  stats.p90 = samples[std::max<std::size_t>(rank, 1) - 1];
  return stats;
}

}  // namespace e2e
}  // namespace itinerix
