// The fuzz entry point for what an operator's files and command lines hand
// the manager: rtc.conf text and command-line arguments (-o lines above all).
#ifndef ITINERIX_TESTS_FAULT_FUZZ_CONFIGTEXTFUZZINPUT_H
#define ITINERIX_TESTS_FAULT_FUZZ_CONFIGTEXTFUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SeedCorpus.h"

namespace itinerix {
namespace fuzz {

struct ConfigTextRun {
  bool refused = false;
  // The broken invariants, empty when sound: a refusal is one line and
  // changes nothing; accepted text and settings read back as the last entry
  // of each key.
  std::vector<std::string> violations;
};

// Layout: a mode octet (bit 0: a command line, its arguments separated by
// NUL octets, instead of configuration text), then the text.
ConfigTextRun runConfigTextInput(const std::uint8_t* data, std::size_t size);

std::vector<std::uint8_t> configTextInput(const std::string& text);
std::vector<std::uint8_t> commandLineInput(const std::vector<std::string>& args);

// Starting points: an rtc.conf with comments, separators, escapes and a
// continued line, and a command line with every option.
std::vector<NamedInput> configTextSeeds();

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_CONFIGTEXTFUZZINPUT_H
