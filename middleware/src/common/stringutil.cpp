/*
 * String helpers for trimming, case, splitting, escaping and reading booleans. A blank is a space
 * or a tab here, so line ends survive trimming. Most helpers that return nothing edit their
 * argument in place, while the others work on copies. split trims its pieces, and the text form of
 * includes builds on it.
 */
#include "coil/stringutil.h"

#include <algorithm>
#include <cctype>

namespace coil {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The lambda takes unsigned char because std::toupper is undefined for the negative values a plain
// char may hold.
void toUpper(std::string& str) {
  std::transform(str.begin(), str.end(), str.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

void toLower(std::string& str) {
  std::transform(str.begin(), str.end(), str.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
}

void eraseHeadBlank(std::string& str) {
  std::string::size_type n = 0;
  while (n < str.size() && isBlank(str[n])) ++n;
  str.erase(0, n);
}

void eraseTailBlank(std::string& str) {
  std::string::size_type n = str.size();
  while (n > 0 && isBlank(str[n - 1])) --n;
  str.erase(n);
}

void eraseBothEndsBlank(std::string& str) {
  eraseHeadBlank(str);
  eraseTailBlank(str);
}

// Removes blanks inside the text too, not just at its ends.
void eraseBlank(std::string& str) {
  str.erase(std::remove_if(str.begin(), str.end(), isBlank), str.end());
}

void normalize(std::string& str) {
  eraseBothEndsBlank(str);
  toLower(str);
}

void replaceString(std::string& str, const std::string& from, const std::string& to) {
  // An empty pattern matches at every position, so the loop below would not end.
  if (from.empty()) return;
  std::string::size_type pos = 0;
  while ((pos = str.find(from, pos)) != std::string::npos) {
    str.replace(pos, from.size(), to);
    // Skips the inserted text, so replacing "a" with "aa" does not find its own output again.
    pos += to.size();
  }
}

// "a, ,b" split at "," gives a, an empty piece and b, or just a and b with ignore_empty. Empty
// input gives no pieces at all, whatever ignore_empty says.
vstring split(const std::string& input, const std::string& delimiter, bool ignore_empty) {
  vstring result;
  if (input.empty()) return result;
  if (delimiter.empty()) {
    result.push_back(input);
    eraseBothEndsBlank(result.back());
    return result;
  }
  std::string::size_type begin = 0;
  for (;;) {
    const std::string::size_type end = input.find(delimiter, begin);
    std::string piece =
        input.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    eraseBothEndsBlank(piece);
    if (!(ignore_empty && piece.empty())) result.push_back(piece);
    // Tested after the push, so the text behind the last delimiter counts as a piece: "a," gives a
    // and an empty one.
    if (end == std::string::npos) break;
    begin = end + delimiter.size();
  }
  return result;
}

std::string flatten(vstring sv, const std::string& delimiter) {
  std::string result;
  for (size_t i = 0; i < sv.size(); ++i) {
    if (i != 0) result += delimiter;
    result += sv[i];
  }
  return result;
}

// Keeps the first of equal entries and their order. The search is linear, so the cost grows with
// the square of the length.
vstring unique_sv(vstring sv) {
  vstring result;
  for (const std::string& s : sv) {
    if (std::find(result.begin(), result.end(), s) == result.end()) result.push_back(s);
  }
  return result;
}

// Only str is trimmed; yes and no are compared as given apart from case. Text that equals neither
// gives default_value.
bool toBool(std::string str, std::string yes, std::string no, bool default_value) {
  eraseBothEndsBlank(str);
  toUpper(str);
  toUpper(yes);
  toUpper(no);
  if (str == yes) return true;
  if (str == no) return false;
  return default_value;
}

bool includes(const vstring& list, std::string value, bool ignore_case) {
  if (ignore_case) toLower(value);
  for (std::string entry : list) {
    if (ignore_case) toLower(entry);
    if (entry == value) return true;
  }
  return false;
}

// split trims the list's entries but value stays as it is, so a value with blanks at its ends
// matches nothing.
bool includes(const std::string& list, std::string value, bool ignore_case) {
  return includes(split(list, ","), value, ignore_case);
}

// An odd number of backslashes directly before pos means escaped. Of two backslashes at a line's
// end, the second has one before it and is thus a literal backslash.
bool isEscaped(const std::string& str, std::string::size_type pos) {
  std::string::size_type backslashes = 0;
  while (pos > 0 && str[pos - 1] == '\\') {
    ++backslashes;
    --pos;
  }
  return backslashes % 2 == 1;
}

std::string escape(const std::string& str) {
  std::string result;
  for (char c : str) {
    switch (c) {
      case '\t':
        result += "\\t";
        break;
      case '\n':
        result += "\\n";
        break;
      case '\f':
        result += "\\f";
        break;
      case '\r':
        result += "\\r";
        break;
      case '\\':
        result += "\\\\";
        break;
      default:
        result += c;
        break;
    }
  }
  return result;
}

std::string unescape(const std::string& str) {
  std::string result;
  for (std::string::size_type i = 0; i < str.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept.
    if (str[i] != '\\' || i + 1 == str.size()) {
      result += str[i];
      continue;
    }
    const char c = str[++i];
    switch (c) {
      case 't':
        result += '\t';
        break;
      case 'n':
        result += '\n';
        break;
      case 'f':
        result += '\f';
        break;
      case 'r':
        result += '\r';
        break;
      default:
        // Any other character just loses its backslash: "\:" becomes ":" and a doubled backslash
        // becomes one.
        result += c;
        break;
    }
  }
  return result;
}

template <>
bool stringTo<bool>(bool& val, const char* str) {
  // On null or unknown text the result is false and val keeps its old value.
  if (str == 0) return false;
  std::string text(str);
  normalize(text);
  if (text == "true" || text == "yes" || text == "on" || text == "1") {
    val = true;
    return true;
  }
  if (text == "false" || text == "no" || text == "off" || text == "0") {
    val = false;
    return true;
  }
  return false;
}

}  // namespace coil
