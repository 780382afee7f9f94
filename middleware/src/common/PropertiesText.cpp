/*
 * Reads key and value entries from a stream, one for each call of next. Lines are trimmed, comment
 * lines dropped and continued lines joined before splitKeyValue divides the result and unescapes
 * both halves.
 */
#include "PropertiesText.h"

#include <istream>

#include "coil/stringutil.h"

namespace coil {
namespace detail {
namespace {

// The first unescaped ':' or '=' separates key and value; without one, the
// first unescaped blank does; without that, the whole line is the key.
void splitKeyValue(const std::string& line, std::string& key, std::string& value) {
  std::string::size_type separator = std::string::npos;
  for (std::string::size_type i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      // Steps over the escaped character: "a\:b: c" splits at its second colon, giving the key a:b
      // and the value c.
      ++i;
    } else if (line[i] == ':' || line[i] == '=') {
      separator = i;
      break;
    }
  }
  if (separator == std::string::npos) {
    for (std::string::size_type i = 0; i < line.size(); ++i) {
      if (line[i] == '\\') {
        ++i;
      } else if (line[i] == ' ' || line[i] == '\t') {
        separator = i;
        break;
      }
    }
  }
  key = line.substr(0, separator);
  value = separator == std::string::npos ? std::string() : line.substr(separator + 1);
  eraseBothEndsBlank(key);
  eraseBothEndsBlank(value);
  key = unescape(key);
  value = unescape(value);
  // Unescaping can bring new blanks to the ends, such as a tab from "\t"; these are removed too.
  eraseBothEndsBlank(key);
  eraseBothEndsBlank(value);
}

void trimLine(std::string& line) {
  // getline leaves the carriage return of a CRLF line end, which would hide trailing blanks and a
  // continuation backslash.
  if (!line.empty() && line[line.size() - 1] == '\r') line.erase(line.size() - 1);
  eraseBothEndsBlank(line);
}

bool endsWithContinuation(const std::string& line) {
  return !line.empty() && line[line.size() - 1] == '\\' && !isEscaped(line, line.size() - 1);
}

bool isComment(const std::string& line) { return line.empty() || line[0] == '#' || line[0] == '!'; }

}  // namespace

bool PropertiesTextReader::next(TextEntry& entry) {
  std::string pending;
  std::string line;
  bool continued = false;
  std::size_t start = 0;
  while (std::getline(m_in, line)) {
    ++m_line;
    trimLine(line);
    // Within a continued entry, a line that is empty or starts with # is text, not a comment.
    if (!continued && isComment(line)) continue;
    if (!continued) start = m_line;
    continued = endsWithContinuation(line);
    if (continued) line.erase(line.size() - 1);
    pending += line;
    if (continued) continue;
    splitKeyValue(pending, entry.key, entry.value);
    entry.line = start;
    return true;
  }
  // The text may end right after a continuation backslash; whatever was joined so far still counts
  // as an entry.
  if (pending.empty()) return false;
  splitKeyValue(pending, entry.key, entry.value);
  entry.line = start;
  return true;
}

}  // namespace detail
}  // namespace coil
