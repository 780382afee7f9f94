/*
 * Checks keys, values and counts against the fixed limits and words the problem for the caller.
 * The checks build on each other: a list is tested entry by entry, an entry as key and then value,
 * and an empty string means that no limit is broken. A size equal to its limit passes.
 */
#include "InputLimits.h"

#include <algorithm>
#include <cstring>

namespace RTC {
namespace detail {
namespace {

constexpr std::size_t kShownLength = 40;

std::string lengthProblem(const std::string& what, std::size_t length, std::size_t limit) {
  return what + " has " + std::to_string(length) + " bytes (at most " + std::to_string(limit) + ")";
}

}  // namespace

// Control characters become '?', so that a message stays one line.
std::string shortened(const std::string& text) {
  std::string shown = text.substr(0, kShownLength);
  for (char& c : shown) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and turn
    // into '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text.size() <= kShownLength ? shown : shown + "...";
}

std::string keyProblem(const std::string& key) {
  const std::string what = "key \"" + shortened(key) + "\"";
  if (key.size() > kMaxKeyLength) return lengthProblem(what, key.size(), kMaxKeyLength);
  // Parts are dots plus one, so "a.b.c" has 3 and an empty key has 1.
  const std::size_t parts = static_cast<std::size_t>(std::count(key.begin(), key.end(), '.')) + 1;
  if (parts > kMaxKeyDepth) {
    return what + " has " + std::to_string(parts) + " parts (at most " +
           std::to_string(kMaxKeyDepth) + ")";
  }
  return std::string();
}

std::string stringProblem(const std::string& what, std::size_t length) {
  if (length <= kMaxStringLength) return std::string();
  return lengthProblem(what, length, kMaxStringLength);
}

std::string countProblem(const char* what, std::size_t count, std::size_t limit) {
  if (count <= limit) return std::string();
  return std::to_string(count) + " " + what + " (at most " + std::to_string(limit) + ")";
}

std::string entryProblem(const std::string& key, std::size_t valueLength) {
  const std::string problem = keyProblem(key);
  if (!problem.empty()) return problem;
  return stringProblem("value of \"" + shortened(key) + "\"", valueLength);
}

std::string nvListProblem(const SDOPackage::NVList& list) {
  std::string problem = countProblem("properties", list.length(), kMaxProperties);
  // A list with too many entries already has its problem set, so the loop never starts; otherwise
  // it stops at the first bad entry.
  for (CORBA::ULong i = 0; i < list.length() && problem.empty(); ++i) {
    const char* value = nullptr;
    // The Any keeps ownership of the extracted text, so nothing is freed here. A value that is not
    // a string counts as length 0, which leaves only its name to be checked.
    const bool isString = (list[i].value >>= value) && value != nullptr;
    problem = entryProblem(list[i].name.in(), isString ? std::strlen(value) : 0);
  }
  return problem;
}

}  // namespace detail
}  // namespace RTC
