/*
 * Divides a whole number in proportion by rounding running totals rather than single shares, so
 * rounding errors do not pile up.
 */
#include "PopulationSplit.h"

#include <cmath>

namespace itinerix {

std::vector<long> splitPopulation(long population, const std::vector<double>& surfaces) {
  std::vector<long> shares(surfaces.size(), 0);
  if (surfaces.empty()) {
    return shares;
  }
  double total = 0;
  for (double s : surfaces) {
    total += s;
  }
  // Written as a negation so that a NaN total also ends here.
  if (!(total > 0)) {
    shares[0] = population;
    return shares;
  }
  double cumulative = 0;
  long given = 0;
  for (std::size_t k = 0; k < surfaces.size(); ++k) {
    cumulative += surfaces[k];
    // The last piece takes what is left, whatever the rounding did. For 10 over surfaces 1, 1, 1
    // the running totals 3, 7, 10 give shares 3, 4, 3.
    const long upTo = k + 1 == surfaces.size()
                          ? population
                          : static_cast<long>(std::llround(static_cast<double>(population) *
                                                           (cumulative / total)));
    shares[k] = upTo > given ? upTo - given : 0;
    given += shares[k];
  }
  return shares;
}

}  // namespace itinerix
