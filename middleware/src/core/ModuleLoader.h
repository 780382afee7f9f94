// Loading of component modules (shared objects) and calling their init
// function.
#ifndef RTM_SRC_CORE_MODULELOADER_H
#define RTM_SRC_CORE_MODULELOADER_H

#include <string>

namespace RTC {

class Manager;

namespace core {

// What a caller may name. A module file is code that runs in the process,
// and load_module can be asked by anyone who reaches the manager object, so
// by default only modules in the operator's load path can be loaded.
struct ModulePolicy {
  std::string loadPath;          // manager.modules.load_path, comma-separated
  bool pathAllowed = false;      // manager.modules.abs_path_allowed
  bool downloadAllowed = false;  // manager.modules.download_allowed
};

// A bare fname (no '/') is looked up in each directory of the load path,
// also with ".so" appended; a path is used as given only when the policy
// allows paths; a URL is never fetched. initfunc defaults to the file's base
// name (up to the first '.') followed by "Init", and must name a function of
// the module itself. False with a reason when the name is refused or the
// module or the function cannot be found. A refused name is never opened;
// a module that was opened has run its static constructors even when its
// init function is then missing.
bool loadModule(const std::string& fname, const std::string& initfunc, const ModulePolicy& policy,
                Manager* manager, std::string& error);

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_MODULELOADER_H
