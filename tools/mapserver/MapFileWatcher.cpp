#include "MapFileWatcher.h"

#include <sys/stat.h>

#include "MapFile.h"
#include "MapWarnings.h"

namespace itinerix {
namespace {

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

const char* toString(MapCheckOutcome outcome) {
  switch (outcome) {
    case MapCheckOutcome::Unchanged:
      return "Unchanged";
    case MapCheckOutcome::Loaded:
      return "Loaded";
    case MapCheckOutcome::Failed:
      return "Failed";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& os, MapCheckOutcome outcome) { return os << toString(outcome); }

bool MapFileWatcher::FileIdentity::operator==(const FileIdentity& other) const {
  if (exists != other.exists) return false;
  if (!exists) return true;
  return device == other.device && inode == other.inode && size == other.size &&
         sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

MapFileWatcher::FileIdentity MapFileWatcher::identityOf(const std::string& path) {
  FileIdentity identity;
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return identity;
  identity.exists = true;
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
  identity.size = info.st_size;
  identity.modified = info.st_mtim;
  identity.changed = info.st_ctim;
  return identity;
}

MapCheck MapFileWatcher::check(const std::string& path) {
  // Taken before reading: a write that lands during the read changes the
  // identity again, so the next check reads the finished file.
  const FileIdentity identity = identityOf(path);
  MapCheck result;
  if (m_checked && path == m_path && identity == m_identity) return result;
  m_checked = true;
  m_path = path;
  m_identity = identity;
  if (path.empty()) {
    result.outcome = MapCheckOutcome::Failed;
    result.error = "no map file configured (parameter map_file is empty)";
    return result;
  }
  try {
    auto map = std::make_shared<const ZUV::TimedAreaInfo>(loadMapFile(path));
    result.warnings = mapWarnings(*map);
    result.map = std::move(map);
    result.outcome = MapCheckOutcome::Loaded;
  } catch (const MapFileError& e) {
    result.outcome = MapCheckOutcome::Failed;
    result.error = e.what();
  }
  return result;
}

}  // namespace itinerix
