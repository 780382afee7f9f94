// Names parameterised cases after their `name` member.
#ifndef ITINERIX_TESTS_COMPONENT_CASENAME_H
#define ITINERIX_TESTS_COMPONENT_CASENAME_H

#include <gtest/gtest.h>

#include <string>

namespace itinerix::test {

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& testCase) {
  return testCase.param.name;
}

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_COMPONENT_CASENAME_H
