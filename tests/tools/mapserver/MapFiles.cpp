/*
 * Supplies the JSON map texts the map server tests feed to the code under test, and the files that
 * hold them. MapDirectory resolves each name through path() inside the temporary directory it
 * holds, so write() and remove() on one name act on the same file.
 */
#include "MapFiles.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace itinerix::test {

std::string twoRoomMap(int population) {
  return R"({"areas": [
  {"id": 1, "population": 0, "vertexes": [[0, 0], [4, 0], [4, 3], [0, 3]],
   "links": [{"id": 2, "p1": [4, 0], "p2": [4, 3]}]},
  {"id": 2, "population": )" +
         std::to_string(population) + R"(, "vertexes": [[4, 0], [9, 0], [9, 3], [4, 3]],
   "links": [{"id": 1, "p1": [4, 0], "p2": [4, 3]}]}
]}
)";
}

std::string oddMap() {
  return R"({"tm": {"sec": 7, "nsec": 9}, "areas": [
  {"id": 30, "population": 1, "vertexes": [[10, 0], [14, 0], [14, 4], [10, 4]],
   "links": [{"id": 99, "p1": [10, 0], "p2": [10, 4]}]},
  {"id": 10, "population": 0, "vertexes": [[0, 0], [4, 0], [2, 1], [4, 4], [0, 4]], "links": []},
  {"id": 20, "population": 2, "vertexes": [[4, 0], [10, 0], [10, 4], [4, 4]], "links": []}
]}
)";
}

std::string brokenMap() { return "{\"areas\": [\n  {\"id\": 1,\n"; }

std::string MapDirectory::path(const std::string& name) const { return m_dir.path() + "/" + name; }

void MapDirectory::write(const std::string& name, const std::string& text) const {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out << text;
  // One check covers a failed open as well, since output to a stream that did not open leaves it
  // in a failed state.
  if (!out) throw std::runtime_error("cannot write " + path(name));
}

// The result of std::remove is dropped, so removing a name that does not exist passes silently.
void MapDirectory::remove(const std::string& name) const { std::remove(path(name).c_str()); }

}  // namespace itinerix::test
