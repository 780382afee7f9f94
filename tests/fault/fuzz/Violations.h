// Broken invariants found by a fuzz entry point, as readable lines.
#ifndef ITINERIX_TESTS_FAULT_FUZZ_VIOLATIONS_H
#define ITINERIX_TESTS_FAULT_FUZZ_VIOLATIONS_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace itinerix {
namespace fuzz {

class Violations {
 public:
  void expect(bool holds, const std::string& what) {
    if (!holds) m_list.push_back(what);
  }
  std::vector<std::string> take() { return std::move(m_list); }

 private:
  std::vector<std::string> m_list;
};

// One line each, for a test's comparison with "".
inline std::string joinedLines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// For a libFuzzer entry: prints what broke and aborts, so that the input is kept.
inline void abortOnViolations(const std::vector<std::string>& violations) {
  if (violations.empty()) return;
  for (const std::string& v : violations) std::fprintf(stderr, "%s\n", v.c_str());
  std::abort();
}

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_VIOLATIONS_H
