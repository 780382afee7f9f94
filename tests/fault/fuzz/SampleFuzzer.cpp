// libFuzzer entry: the octets of one data-port sample from a peer.
#include "FuzzOrb.h"
#include "SampleFuzzInput.h"
#include "Violations.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  itinerix::fuzz::startFuzzOrb();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  itinerix::fuzz::abortOnViolations(itinerix::fuzz::runSampleInput(data, size).violations);
  return 0;
}
