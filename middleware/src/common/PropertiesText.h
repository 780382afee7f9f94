// The entries of the rtc.conf text format, one at a time, so that a reader
// can check each before anything is stored.
#ifndef RTM_SRC_COMMON_PROPERTIESTEXT_H
#define RTM_SRC_COMMON_PROPERTIESTEXT_H

#include <cstddef>
#include <iosfwd>
#include <string>

namespace coil {
namespace detail {

struct TextEntry {
  std::string key;       // unescaped and trimmed; may be empty
  std::string value;     // unescaped and trimmed
  std::size_t line = 0;  // where the entry starts, from 1
};

// One "key: value" (or "key = value", or "key value") per line, "#" and "!"
// comment lines, a trailing "\" joins the next line.
class PropertiesTextReader {
 public:
  explicit PropertiesTextReader(std::istream& in) : m_in(in) {}
  // False at the end of the text.
  bool next(TextEntry& entry);

 private:
  std::istream& m_in;
  std::size_t m_line = 0;
};

}  // namespace detail
}  // namespace coil

#endif  // RTM_SRC_COMMON_PROPERTIESTEXT_H
