// Keys of hostile inputs: "k.k.k..." with the given number of one-letter
// parts (a key of n parts has 2n - 1 bytes).
#ifndef ITINERIX_TESTS_SUPPORT_DOTTEDKEY_H
#define ITINERIX_TESTS_SUPPORT_DOTTEDKEY_H

#include <cstddef>
#include <string>

namespace itinerix::test {

inline std::string dottedKey(std::size_t parts) {
  std::string key = "k";
  key.reserve(2 * parts);
  for (std::size_t i = 1; i < parts; ++i) key += ".k";
  return key;
}

// How the layer shows such a key in a message: its first 40 bytes and "...".
inline const std::string kShownDottedKey = "k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k.k....";

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_DOTTEDKEY_H
