// libFuzzer entry: one planning cycle over an arbitrary area-map reply.
// Sanitizer reports and broken invariants of the published path both crash.
#include "FuzzInput.h"
#include "Violations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  itinerix::fuzz::abortOnViolations(itinerix::fuzz::runFuzzInput(data, size).report.violations);
  return 0;
}
