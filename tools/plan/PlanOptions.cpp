/*
 * Turns the command-line words into a PlanOptions, or throws UsageError saying what is wrong.
 * parsePlanOptions first looks for a help request, then walks the words once, taking a value after
 * each option that needs one, and checks last that the required ones were seen. Numbers and comma
 * lists go through parseNumber, so they share one set of rules.
 */
#include "PlanOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace itinerix {

const char* const kPlanUsage =
    "usage: itinerix-plan --map FILE --start X,Y --goal X,Y[,HEADING] [options]\n"
    "Plans on a map file as the Itinerix component does: its log lines go to standard error,\n"
    "the path to standard output.\n"
    "  --map FILE            map in the JSON map file format\n"
    "  --start X,Y           start position\n"
    "  --goal X,Y[,HEADING]  goal position and heading in radians (default 0)\n"
    "  --safety-radius R     RobotSafetyRadius (default 1.0)\n"
    "  --velocity V          RobotVelocity (default 0.5)\n"
    "  --const-b B           ConstB (default 0.341)\n"
    "  --json                machine-readable output: area chain, borders, waypoints, path\n"
    "  --svg FILE            draw the map, the area chain, the borders, waypoints and path\n"
    "  --no-warnings         leave out the map's warnings (written to standard error before\n"
    "                        the log by default; --warnings is the default)\n"
    "  --help                this text\n"
    "Exit status: 0 planned, 1 no route or a point out of every area, 2 bad input.\n";

namespace {

// strtod must use up the whole text: "1.5m" stops at the m and is refused, as are "nan", "inf" and
// 1e400, which overflows.
double parseNumber(const std::string& option, const std::string& text) {
  // strtod sets errno on a range error but does not clear it, so an old ERANGE would fail a good
  // number.
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
    throw UsageError(option + ": expected a finite number, got \"" + text + "\"");
  }
  return value;
}

std::vector<double> parseNumbers(const std::string& option, const std::string& text, std::size_t minimum,
                                 std::size_t maximum, const char* form) {
  // One part to begin with and one more per comma: "1,,2" makes three parts, passes a maximum of 3
  // and then fails in parseNumber on the empty one.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == ',') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  if (parts.size() < minimum || parts.size() > maximum) {
    throw UsageError(option + ": expected " + form + ", got \"" + text + "\"");
  }
  std::vector<double> values;
  for (const std::string& part : parts) {
    values.push_back(parseNumber(option, part));
  }
  return values;
}

}  // namespace

PlanOptions parsePlanOptions(const std::vector<std::string>& args) {
  PlanOptions options;
  // A separate pass, so help is found behind a bad option or even in the place of a value, as in
  // --map --help.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
  }
  // Flags, since a start at the default position could not be told from one left out.
  bool haveMap = false;
  bool haveStart = false;
  bool haveGoal = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--json") {
      options.json = true;
      continue;
    }
    if (option == "--warnings" || option == "--no-warnings") {
      options.warnings = option == "--warnings";
      continue;
    }
    // Values are consumed with their option below, so a start of "-3,4" never reaches this test;
    // only a stray word does.
    if (option.rfind("--", 0) != 0) {
      throw UsageError("unexpected argument \"" + option + "\"");
    }
    const bool known = option == "--map" || option == "--start" || option == "--goal" || option == "--svg" ||
                       option == "--safety-radius" || option == "--velocity" || option == "--const-b";
    if (!known) {
      throw UsageError("unknown option \"" + option + "\"");
    }
    if (i + 1 >= args.size()) {
      throw UsageError(option + ": missing value");
    }
    const std::string& value = args[++i];
    if (option == "--map") {
      options.mapPath = value;
      haveMap = true;
    } else if (option == "--svg") {
      options.svgPath = value;
    } else if (option == "--start") {
      const std::vector<double> xy = parseNumbers(option, value, 2, 2, "X,Y");
      options.start = Vec2(xy[0], xy[1]);
      haveStart = true;
    } else if (option == "--goal") {
      const std::vector<double> xyh = parseNumbers(option, value, 2, 3, "X,Y or X,Y,HEADING");
      options.goal = Vec2(xyh[0], xyh[1]);
      // Set on each --goal, so a later goal without a heading returns to 0 instead of keeping the
      // earlier one.
      options.goalHeading = xyh.size() == 3 ? xyh[2] : 0.0;
      haveGoal = true;
    } else if (option == "--safety-radius") {
      options.safetyRadius = parseNumber(option, value);
    } else if (option == "--velocity") {
      options.velocity = parseNumber(option, value);
    } else {
      // Only --const-b is left of the known options; a new one needs its own branch above.
      options.constB = parseNumber(option, value);
    }
  }
  if (!haveMap) {
    throw UsageError("--map is required");
  }
  if (!haveStart) {
    throw UsageError("--start is required");
  }
  if (!haveGoal) {
    throw UsageError("--goal is required");
  }
  return options;
}

}  // namespace itinerix
