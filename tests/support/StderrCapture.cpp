/*
 * Points descriptor 2 at an unnamed temporary file and reads the text back by offset. The old
 * descriptor is kept aside and restored at the end, so nested captures must end in reverse order.
 */
#include "support/StderrCapture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace itinerix::test {

StderrCapture::StderrCapture() {
  char path[] = "/tmp/itinerix-stderr-XXXXXX";
  m_file = mkstemp(path);
  if (m_file < 0) throw std::runtime_error("StderrCapture: mkstemp failed");
  unlink(path);
  std::cerr.flush();
  std::fflush(stderr);
  m_savedStderr = dup(STDERR_FILENO);
  dup2(m_file, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
  std::cerr.flush();
  std::fflush(stderr);
  dup2(m_savedStderr, STDERR_FILENO);
  close(m_savedStderr);
  close(m_file);
}

std::string StderrCapture::sinceMark() const { return readFrom(m_mark); }

void StderrCapture::mark() {
  struct stat info {};
  fstat(m_file, &info);
  m_mark = static_cast<std::size_t>(info.st_size);
}

int occurrences(const std::string& text, const std::string& piece) {
  int count = 0;
  // Moving on by the piece's length finds "aa" twice in "aaaa"; piece must not be empty, or the
  // search would stay put.
  for (std::size_t at = text.find(piece); at != std::string::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

int StderrCapture::countSinceMark(const std::string& text) const {
  return occurrences(sinceMark(), text);
}

std::string StderrCapture::readFrom(std::size_t offset) const {
  std::string text;
  char chunk[4096];
  for (;;) {
    // Descriptor 2 shares this file's position; pread leaves it alone, so writers keep appending
    // while the text is read.
    const ssize_t n = pread(m_file, chunk, sizeof chunk, static_cast<off_t>(offset + text.size()));
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace itinerix::test
