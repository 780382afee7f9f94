// libFuzzer entry: one rtc.conf text or one command line.
#include "ConfigTextFuzzInput.h"
#include "Violations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  itinerix::fuzz::abortOnViolations(itinerix::fuzz::runConfigTextInput(data, size).violations);
  return 0;
}
