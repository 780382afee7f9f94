// libFuzzer entry: one planning cycle over an arbitrary area-map reply.
// Sanitizer reports and broken invariants of the published path both crash.
#include <cstdio>
#include <cstdlib>

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const itinerix::fuzz::FuzzOutcome outcome = itinerix::fuzz::runFuzzInput(data, size);
  if (!outcome.report.violations.empty()) {
    for (const std::string& v : outcome.report.violations) std::fprintf(stderr, "%s\n", v.c_str());
    std::abort();
  }
  return 0;
}
