/*
 * Compares data type names across the two notations, reducing a repository id to its last name
 * component when the other side is a simple name.
 */
#include "DataTypeMatch.h"

namespace rtctl {
namespace {

const std::string kPrefix = "IDL:";

bool isRepositoryId(const std::string& type) { return type.rfind(kPrefix, 0) == 0; }

// "IDL:VEQ/TimedPose2D:1.0" -> "TimedPose2D".
std::string simpleName(const std::string& id) {
  const std::string::size_type colon = id.rfind(':');
  // Without a version, as in "IDL:VEQ/TimedPose2D", the last colon belongs to the prefix, so the
  // name runs to the end.
  const std::string::size_type end = colon > kPrefix.size() ? colon : id.size();
  const std::string::size_type slash = id.rfind('/', end);
  const std::string::size_type begin =
      slash == std::string::npos || slash < kPrefix.size() ? kPrefix.size() : slash + 1;
  return id.substr(begin, end - begin);
}

}  // namespace

bool sameDataType(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Two names in the same notation that are not equal cannot match.
  if (isRepositoryId(a) == isRepositoryId(b)) return false;
  const std::string& id = isRepositoryId(a) ? a : b;
  const std::string& name = isRepositoryId(a) ? b : a;
  return !name.empty() && simpleName(id) == name;
}

}  // namespace rtctl
