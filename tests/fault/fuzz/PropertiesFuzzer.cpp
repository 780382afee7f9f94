// libFuzzer entry: one connector profile or configuration set from a peer.
#include "FuzzOrb.h"
#include "PropertiesFuzzInput.h"
#include "Violations.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  itinerix::fuzz::startFuzzOrb();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  itinerix::fuzz::abortOnViolations(itinerix::fuzz::runPropertiesInput(data, size));
  return 0;
}
