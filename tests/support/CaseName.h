// Readable names for table-driven cases. A case struct's `name` member names
// its GoogleTest case, so that `ctest -R` can pick it, and is what GoogleTest
// prints for the case instead of a dump of its bytes.
#ifndef ITINERIX_TESTS_SUPPORT_CASENAME_H
#define ITINERIX_TESTS_SUPPORT_CASENAME_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace itinerix::test {

// Name generator for INSTANTIATE_TEST_SUITE_P.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& testCase) const {
    return testCase.param.name;
  }
};

// A case prints as its name. A test file brings this in next to its case
// structs with `using itinerix::test::operator<<;`, where GoogleTest's
// printer finds it by argument-dependent lookup.
template <class Case, class = decltype(std::string(std::declval<const Case&>().name))>
std::ostream& operator<<(std::ostream& out, const Case& testCase) {
  return out << testCase.name;
}

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_CASENAME_H
