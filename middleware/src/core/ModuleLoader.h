// Loading of component modules (shared objects) and calling their init
// function.
#ifndef RTM_SRC_CORE_MODULELOADER_H
#define RTM_SRC_CORE_MODULELOADER_H

#include <string>

namespace RTC {

class Manager;

namespace core {

// fname without a '/' is looked up in each directory of loadPath
// (comma-separated), also with ".so" appended. initfunc defaults to the
// file's base name (up to the first '.') followed by "Init". False with a
// reason when the module or the function cannot be found.
bool loadModule(const std::string& fname, const std::string& initfunc, const std::string& loadPath,
                Manager* manager, std::string& error);

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_MODULELOADER_H
