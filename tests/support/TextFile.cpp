/*
 * Copies a file through its stream buffer into a string, without reporting failure.
 */
#include "support/TextFile.h"

#include <fstream>
#include <sstream>

namespace itinerix::test {

std::string readTextFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace itinerix::test
