// Sends file descriptor 2 (std::cerr and the middleware's logger alike) to a
// temporary file for the lifetime of the object, so that the exact text a
// component writes can be compared. Safe to read while other threads write.
#ifndef ITINERIX_TESTS_SUPPORT_STDERRCAPTURE_H
#define ITINERIX_TESTS_SUPPORT_STDERRCAPTURE_H

#include <cstddef>
#include <string>

namespace itinerix::test {

// Non-overlapping occurrences of piece in text.
int occurrences(const std::string& text, const std::string& piece);

class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Everything written since the last mark() (or since construction).
  std::string sinceMark() const;
  void mark();
  // Occurrences of text since the last mark.
  int countSinceMark(const std::string& text) const;

 private:
  std::string readFrom(std::size_t offset) const;

  int m_savedStderr = -1;
  int m_file = -1;
  std::size_t m_mark = 0;
};

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_STDERRCAPTURE_H
