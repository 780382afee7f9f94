// Small map files for the map server tests, in a directory of their own that
// is removed afterwards.
#ifndef ITINERIX_TESTS_TOOLS_MAPSERVER_MAPFILES_H
#define ITINERIX_TESTS_TOOLS_MAPSERVER_MAPFILES_H

#include <string>

#include "support/TempDir.h"

namespace itinerix::test {

// Two mirrored rooms; population is the second room's (one digit keeps
// every variant the same size).
std::string twoRoomMap(int population);
// Three areas listed out of id order, one with a link to an unknown id and
// one non-convex outline: served as written, with warnings.
std::string oddMap();
// Stops in the middle of the areas list.
std::string brokenMap();

class MapDirectory {
 public:
  std::string path(const std::string& name) const;
  // Replaces the file in place (same inode), as an editor that truncates does.
  void write(const std::string& name, const std::string& text) const;
  void remove(const std::string& name) const;

 private:
  TempDir m_dir;
};

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_TOOLS_MAPSERVER_MAPFILES_H
