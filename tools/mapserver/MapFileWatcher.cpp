/*
 * Turns repeated checks of a path into a load, a failure or no news. check compares the file's
 * identity with the one stored by the previous call, then the digest of its text or the read
 * error, and parses only when these differ. What it saw is stored in the members before parsing,
 * so each result depends on the calls before it.
 */
#include "MapFileWatcher.h"

#include <sys/stat.h>

#include <cstdint>
#include <functional>

#include "MapFile.h"
#include "MapWarnings.h"

namespace itinerix {
namespace {

const time_t kSettleSeconds = 2;

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The file's bytes, or false with the reason in error.
bool readWhole(const std::string& path, std::string& text, std::string& error) {
  try {
    text = readMapFileText(path);
    return true;
  } catch (const MapFileError& e) {
    error = e.what();
    return false;
  }
}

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

std::ostream& operator<<(std::ostream& os, MapCheckOutcome outcome) {
  return os << toString(outcome);
}

// Two independent 64-bit hashes and the length: an accidental change that
// keeps all three is out of reach, and a large map's text is not kept twice.
MapFileWatcher::Digest MapFileWatcher::Digest::of(const std::string& text) {
  Digest digest;
  digest.size = text.size();
  std::uint64_t fnv = 14695981039346656037ull;
  // The unsigned type matters: an octet above 127 taken as a signed char would be sign-extended
  // and change the upper bits too.
  for (const unsigned char c : text) fnv = (fnv ^ c) * 1099511628211ull;
  digest.fnv = fnv;
  digest.murmur = std::hash<std::string>()(text);
  return digest;
}

bool MapFileWatcher::Digest::operator==(const Digest& other) const {
  return size == other.size && fnv == other.fnv && murmur == other.murmur;
}

bool MapFileWatcher::FileIdentity::operator==(const FileIdentity& other) const {
  if (exists != other.exists) return false;
  if (!exists) return true;
  return device == other.device && inode == other.inode && size == other.size &&
         sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

MapFileWatcher::FileIdentity MapFileWatcher::identityOf(const std::string& path) {
  FileIdentity identity;
  struct stat info;
  // Any failure of stat, not only a missing file, leaves exists false.
  if (::stat(path.c_str(), &info) != 0) return identity;
  identity.exists = true;
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
  identity.size = info.st_size;
  identity.modified = info.st_mtim;
  identity.changed = info.st_ctim;
  return identity;
}

bool MapFileWatcher::recentlyModified(const FileIdentity& identity) {
  // With now at 100, a stamp of 99 is recent and 98 is not. A stamp in the future gives a negative
  // difference and so counts as recent.
  const time_t now = std::time(nullptr);
  return identity.exists && (now - identity.modified.tv_sec < kSettleSeconds ||
                             now - identity.changed.tv_sec < kSettleSeconds);
}

MapCheck MapFileWatcher::check(const std::string& path) {
  MapCheck result;
  if (path.empty()) {
    // m_checked tells a first call from a repeated one, as m_path starts out empty as well.
    if (m_checked && m_path.empty()) return result;
    m_checked = true;
    m_path.clear();
    result.outcome = MapCheckOutcome::Failed;
    result.error = "no map file configured (parameter map_file is empty)";
    return result;
  }
  // Taken before reading: a write that lands during the read changes the
  // identity again, so the next check reads the finished file.
  const FileIdentity identity = identityOf(path);
  const bool samePath = m_checked && path == m_path;
  if (samePath && identity == m_identity && !recentlyModified(identity)) return result;

  std::string text;
  std::string readError;
  const bool readable = readWhole(path, text, readError);
  // Compares with the previous attempt, so it must be worked out before the members below are
  // overwritten.
  const bool sameOutcome =
      samePath && readable == m_readable &&
      (readable ? Digest::of(text) == m_digest : readError == m_readError);
  m_checked = true;
  m_path = path;
  m_identity = identity;
  m_readable = readable;
  m_readError = readError;
  // The new identity is already stored, so a file merely touched is read again but, once settled,
  // not at every later check.
  if (sameOutcome) return result;
  if (!readable) {
    m_digest = Digest();
    result.outcome = MapCheckOutcome::Failed;
    result.error = readError;
    return result;
  }
  // Stored before parsing: text that fails to parse is remembered as well, and its error is not
  // reported again until the bytes or the path change.
  m_digest = Digest::of(text);
  try {
    auto map = std::make_shared<const ZUV::TimedAreaInfo>(parseMapText(text, path));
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
