// String helpers of the coil library: conversion to and from text, splitting,
// trimming. The trimming and case helpers change their argument in place, as
// in OpenRTM-aist 1.x.
#ifndef COIL_STRINGUTIL_H
#define COIL_STRINGUTIL_H

#include <sstream>
#include <string>
#include <vector>

namespace coil {

typedef std::vector<std::string> vstring;

void toUpper(std::string& str);
void toLower(std::string& str);
// Blanks are spaces and tabs.
void eraseHeadBlank(std::string& str);
void eraseTailBlank(std::string& str);
void eraseBothEndsBlank(std::string& str);
void eraseBlank(std::string& str);
// Trims both ends and lowers the case.
void normalize(std::string& str);
void replaceString(std::string& str, const std::string& from, const std::string& to);

// Splits at every delimiter and trims each piece. An empty input gives an
// empty list; ignore_empty also drops empty pieces.
vstring split(const std::string& input, const std::string& delimiter, bool ignore_empty = false);
// Joins with the delimiter.
std::string flatten(vstring sv, const std::string& delimiter = ", ");
// Removes repeated entries, keeping the first occurrence.
vstring unique_sv(vstring sv);

// True when str equals yes, false when it equals no (case-insensitive),
// default_value otherwise.
bool toBool(std::string str, std::string yes, std::string no, bool default_value = true);
// Whether value is an entry of list (a vstring, or a comma-separated text).
bool includes(const vstring& list, std::string value, bool ignore_case = true);
bool includes(const std::string& list, std::string value, bool ignore_case = true);

// Whether the character at pos is preceded by an odd number of backslashes.
bool isEscaped(const std::string& str, std::string::size_type pos);
// Backslash escapes for \t \n \f \r \\ and back. An unknown escape "\x"
// stands for "x".
std::string escape(const std::string& str);
std::string unescape(const std::string& str);

template <typename Type>
std::string otos(Type n) {
  std::stringstream str_stream;
  str_stream << n;
  return str_stream.str();
}

// Stream extraction of one value: leading blanks are skipped and text after a
// valid value is ignored ("1.5m" gives 1.5). False for a null or empty text
// and when nothing can be extracted.
template <typename To>
bool stringTo(To& val, const char* str) {
  if (str == 0) return false;
  std::stringstream s;
  if ((s << str).fail()) return false;
  if ((s >> val).fail()) return false;
  return true;
}

// The whole text; fails only on null.
template <>
inline bool stringTo<std::string>(std::string& val, const char* str) {
  if (str == 0) return false;
  val = str;
  return true;
}

// true/false, yes/no, on/off, 1/0 in any case.
template <>
bool stringTo<bool>(bool& val, const char* str);

}  // namespace coil

#endif  // COIL_STRINGUTIL_H
