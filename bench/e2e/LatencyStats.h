#ifndef ITINERIX_BENCH_E2E_LATENCYSTATS_H
#define ITINERIX_BENCH_E2E_LATENCYSTATS_H

#include <vector>

namespace itinerix {
namespace e2e {

struct LatencyStats {
  double median = 0;
  double p90 = 0;
};

// Median (mean of the two middle values for an even count) and the 90th
// percentile by the nearest-rank rule; zeros for no samples.
LatencyStats summarise(std::vector<double> samples);

}  // namespace e2e
}  // namespace itinerix

#endif  // ITINERIX_BENCH_E2E_LATENCYSTATS_H
