#ifndef ITINERIX_TESTS_SUPPORT_TEXTFILE_H
#define ITINERIX_TESTS_SUPPORT_TEXTFILE_H

#include <string>

namespace itinerix::test {

// The file's whole content; empty when it cannot be read (a log that a
// process has not created yet reads as empty).
std::string readTextFile(const std::string& path);

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_TEXTFILE_H
