#include "InputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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
  if (maxBytes != std::numeric_limits<std::size_t>::max()) {
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > 0 && static_cast<std::size_t>(size) > maxBytes) {
      throw MapFileError(path + ": larger than " + std::to_string(maxBytes >> 20) + " MiB");
    }
    in.seekg(0, std::ios::beg);
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw MapFileError(path + ": cannot read: " + std::strerror(errno));
  }
  return text.str();
}

}  // namespace itinerix
