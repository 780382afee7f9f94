// A fresh directory under $TMPDIR (or /tmp), removed with its files at the end.
#ifndef ITINERIX_TESTS_SUPPORT_TEMPDIR_H
#define ITINERIX_TESTS_SUPPORT_TEMPDIR_H

#include <string>

namespace itinerix::test {

class TempDir {
 public:
  // std::runtime_error when the directory cannot be created.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_TEMPDIR_H
