/*
 * Splits the text at its commas, checks that there are two or three parts, and turns each into a
 * number through parseNumber.
 */
#include "PoseArgument.h"

#include <vector>

#include "Commands.h"
#include "RtctlError.h"

namespace rtctl {

RTC::Pose2D parsePose(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type begin = 0;
  while (true) {
    const std::string::size_type comma = text.find(',', begin);
    // "1,2,0.5" yields "1", "2" and "0.5". Empty text still yields one empty part, which the count
    // check below refuses.
    parts.push_back(
        text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  const std::string what = "pose \"" + text + "\"";
  if (parts.size() < 2 || parts.size() > 3) {
    throw RtctlError(ExitStatus::Usage, what + ": expected X,Y or X,Y,HEADING");
  }
  RTC::Pose2D pose;
  pose.position.x = parseNumber(parts[0], what + " x");
  pose.position.y = parseNumber(parts[1], what + " y");
  pose.heading = parts.size() == 3 ? parseNumber(parts[2], what + " heading") : 0.0;
  return pose;
}

}  // namespace rtctl
