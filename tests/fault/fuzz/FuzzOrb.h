// The ORB that CORBA::Any and the servants of the properties target need:
// started before the first input (libFuzzer's initialiser, a test
// environment), listening nowhere.
#ifndef ITINERIX_TESTS_FAULT_FUZZ_FUZZORB_H
#define ITINERIX_TESTS_FAULT_FUZZ_FUZZORB_H

namespace itinerix {
namespace fuzz {

void startFuzzOrb();
void stopFuzzOrb();

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_FUZZORB_H
