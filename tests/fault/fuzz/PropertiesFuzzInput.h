// The fuzz entry point for what a peer sends as name/value lists: connector
// profiles (through the port's profile check into coil::Properties) and
// configuration sets (through the component's SDO configuration servant into
// its bound parameters).
#ifndef ITINERIX_TESTS_FAULT_FUZZ_PROPERTIESFUZZINPUT_H
#define ITINERIX_TESTS_FAULT_FUZZ_PROPERTIESFUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SeedCorpus.h"

namespace itinerix {
namespace fuzz {

// Layout of one input: a mode octet (bit 0: a configuration set instead of a
// connector profile), then the list: see PropertiesFuzzInput.cpp. The
// broken invariants, empty when sound: a list is refused exactly when it
// breaks a bound, a refused set changes nothing, an accepted list reads back
// as sent, copies and merges keep every leaf in order.
std::vector<std::string> runPropertiesInput(const std::uint8_t* data, std::size_t size);

// Seeds and hand-made inputs. A name of parts > 0 is the dotted key of that
// many one-letter parts; a value of valueBytes > 0 a string of that many
// octets, or one of exactly the string bound or one octet more.
struct ListEntry {
  std::string name;
  std::uint16_t parts = 0;
  std::string value;
  std::uint16_t valueBytes = 0;
  bool stringValue = true;
  bool atTheValueBound = false;
  bool pastTheValueBound = false;
};
std::vector<std::uint8_t> propertiesInput(bool configurationSet, std::uint16_t ports,
                                          const std::vector<ListEntry>& entries,
                                          std::uint16_t repeatLast = 0);

// Starting points: a data connector profile as tools send it, a service
// connector profile, and a configuration set of the component's parameters.
std::vector<NamedInput> propertiesSeeds();

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_PROPERTIESFUZZINPUT_H
