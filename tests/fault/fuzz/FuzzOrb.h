// The ORB that CORBA::Any and the servants of the properties target need:
// started before the first input (libFuzzer's initialiser, a test
// environment), listening nowhere and logging nothing: the targets feed it
// malformed input by the hundred thousand, and the ORB would log each.
#ifndef ITINERIX_TESTS_FAULT_FUZZ_FUZZORB_H
#define ITINERIX_TESTS_FAULT_FUZZ_FUZZORB_H

namespace itinerix {
namespace fuzz {

void startFuzzOrb();
void stopFuzzOrb();

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_FUZZORB_H
