/*
 * Checks shared by the subcommands, run on raw argument text; both report bad input as a Usage
 * error.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Commands.h"
#include "RtctlError.h"

namespace rtctl {

void requireCount(const std::string& command, const Arguments& args, std::size_t min,
                  std::size_t max) {
  if (args.size() < min)
    throw RtctlError(ExitStatus::Usage, command + ": missing arguments (see rtctl --help)");
  if (args.size() > max) {
    throw RtctlError(ExitStatus::Usage,
                     command + ": unexpected argument \"" + args[max] + "\" (see rtctl --help)");
  }
}

double parseNumber(const std::string& text, const std::string& what) {
  char* end = nullptr;
  // strtod reports overflow only through errno, so a stale value must be cleared. Comparing end
  // with the text's end rejects trailing characters ("1.5m"), and isfinite rejects "inf" and
  // "nan", which strtod accepts.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE ||
      !std::isfinite(value)) {
    throw RtctlError(ExitStatus::Usage, what + ": \"" + text + "\" is not a finite number");
  }
  return value;
}

}  // namespace rtctl
