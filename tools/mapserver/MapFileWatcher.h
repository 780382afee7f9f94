// Decides when a map file has to be read again and reads it. The file's
// identity (device, inode, size, modification and status-change times) is
// the cheap test; the bytes decide: a file whose bytes equal those of the
// last attempt (by length and two hashes, so the text is not kept) is
// Unchanged, whatever its time stamps. A file modified
// within the last two seconds is read again at the next check, because a
// rewrite inside one time-stamp tick can keep its identity. A file that
// stays the same - good, broken or missing - is reported once.
#ifndef ITINERIX_TOOLS_MAPSERVER_MAPFILEWATCHER_H
#define ITINERIX_TOOLS_MAPSERVER_MAPFILEWATCHER_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ZUV.hh"

namespace itinerix {

enum class MapCheckOutcome { Unchanged, Loaded, Failed };

const char* toString(MapCheckOutcome outcome);
std::ostream& operator<<(std::ostream& os, MapCheckOutcome outcome);

struct MapCheck {
  MapCheckOutcome outcome = MapCheckOutcome::Unchanged;
  // Loaded: the whole map as written in the file, and its planner warnings.
  std::shared_ptr<const ZUV::TimedAreaInfo> map;
  std::vector<std::string> warnings;
  // Failed: one line naming the file, the place and the problem.
  std::string error;
};

class MapFileWatcher {
 public:
  MapCheck check(const std::string& path);

 private:
  struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileIdentity& other) const;
  };
  // What stands for the bytes of the last readable attempt.
  struct Digest {
    std::size_t size = 0;
    std::uint64_t fnv = 0;
    std::size_t murmur = 0;
    static Digest of(const std::string& text);
    bool operator==(const Digest& other) const;
  };
  static FileIdentity identityOf(const std::string& path);
  static bool recentlyModified(const FileIdentity& identity);

  bool m_checked = false;
  std::string m_path;
  FileIdentity m_identity;
  // The outcome of the last attempt, repeated as Unchanged while it holds.
  bool m_readable = false;
  Digest m_digest;
  std::string m_readError;
};

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPSERVER_MAPFILEWATCHER_H
