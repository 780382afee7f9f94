/*
 * Reads a file into memory in 64 KiB pieces, refusing directories and anything above the byte
 * limit; each failure leaves as a MapFileError that starts with the path.
 */
#include "InputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "MapFile.h"

namespace itinerix {

std::string readInputFile(const std::string& path, std::size_t maxBytes) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    throw MapFileError(path + ": cannot read: is a directory");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw MapFileError(path + ": cannot open: " + std::strerror(errno));
  }
  const std::string tooLarge = path + ": larger than " + std::to_string(maxBytes >> 20) + " MiB";
  if (maxBytes != std::numeric_limits<std::size_t>::max()) {
    // A pipe cannot seek: tellg then gives -1, the size test is skipped, and clear() removes the
    // fail bit that would otherwise keep the loop below from starting.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > 0 && static_cast<std::size_t>(size) > maxBytes) {
      throw MapFileError(tooLarge);
    }
    in.seekg(0, std::ios::beg);
    in.clear();
  }
  // Bounded as it is read too: a device or a pipe has no size to check first.
  std::string text;
  std::vector<char> buffer(std::size_t{1} << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually comes up short and sets the fail bit, yet gcount() still counts its
    // bytes.
    text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      throw MapFileError(tooLarge);
    }
  }
  if (in.bad()) {
    throw MapFileError(path + ": cannot read: " + std::strerror(errno));
  }
  return text;
}

}  // namespace itinerix
