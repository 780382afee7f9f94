#ifndef ITINERIX_TESTS_FAULT_FUZZ_SEEDCORPUS_H
#define ITINERIX_TESTS_FAULT_FUZZ_SEEDCORPUS_H

#include <cstdint>
#include <string>
#include <vector>

namespace itinerix {
namespace fuzz {

struct NamedInput {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Starting points for the fuzzer, every one a sound input that plans: CDR
// replies of generated grids and of the small hostile maps in both byte
// orders, and structural maps (linked grid cells, a huge polygon, a regular
// polygon, explicit outlines with NaN corners). Inputs above maxBytes are
// left out.
std::vector<NamedInput> seedCorpus(std::size_t maxBytes);

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_SEEDCORPUS_H
