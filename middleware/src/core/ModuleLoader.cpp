/*
 * Turns a module name into a loaded shared object and runs its init function. loadModule() first
 * applies the policy and checks the function name, so a refused request does not reach dlopen; it
 * then tries the candidate paths in order and keeps the first that opens. The function found there
 * must belong to that module before it is called with the manager. Failures come back as false
 * with a text in error.
 */
#include "ModuleLoader.h"

#include <coil/stringutil.h>
#include <dlfcn.h>
#include <link.h>
#include <rtm/Manager.h>

#include <climits>
#include <vector>

namespace RTC {
namespace core {
namespace {

// A bare name yields only paths with a '/', so dlopen does not search the system's library
// directories for it. With load path "/a,/b/", Console gives /a/Console, /a/Console.so, /b/Console
// and /b/Console.so, tried in that order.
std::vector<std::string> candidates(const std::string& fname, const std::string& loadPath) {
  std::vector<std::string> names{fname};
  if (fname.find(".so") == std::string::npos) names.push_back(fname + ".so");
  if (fname.find('/') != std::string::npos) return names;
  std::vector<std::string> paths;
  for (const std::string& dir : coil::split(loadPath, ",", true)) {
    for (const std::string& name : names)
      paths.push_back(dir + (dir.back() == '/' ? "" : "/") + name);
  }
  return paths;
}

// "/opt/rtc/Console.so.1" loses its directory, then everything from the first '.', and gives
// ConsoleInit.
std::string defaultInitFunction(const std::string& fname) {
  std::string base =
      fname.substr(fname.find_last_of('/') == std::string::npos ? 0 : fname.find_last_of('/') + 1);
  base = base.substr(0, base.find('.'));
  return base + "Init";
}

bool isIdentifier(const std::string& name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// Empty when the policy lets fname be loaded, else why not.
std::string refusal(const std::string& fname, const ModulePolicy& policy) {
  if (fname.empty()) return "no module named";
  if (fname.size() > PATH_MAX) return "the name is longer than a path can be";
  // Tested before the '/' rule: a URL also contains '/' and would otherwise be reported as a path.
  if (fname.find("://") != std::string::npos) {
    return policy.downloadAllowed ? "downloading modules is not supported"
                                  : "a URL is refused (manager.modules.download_allowed is NO)";
  }
  if (fname.find('/') != std::string::npos && !policy.pathAllowed) {
    return "a path is refused: name a module of manager.modules.load_path "
           "(manager.modules.abs_path_allowed is NO)";
  }
  return "";
}

// The function symbol of the module behind handle itself, not one of a
// library it links (dlsym also searches those).
bool definedIn(void* handle, void* symbol) {
  // The dynamic linker keeps one link_map per loaded object, so equal pointers mean that the
  // symbol lies in this module.
  link_map* module = nullptr;
  if (::dlinfo(handle, RTLD_DI_LINKMAP, &module) != 0) return false;
  Dl_info info;
  link_map* owner = nullptr;
  if (::dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0)
    return false;
  return owner == module;
}

}  // namespace

bool loadModule(const std::string& fname, const std::string& initfunc, const ModulePolicy& policy,
                Manager* manager, std::string& error) {
  const std::string refused = refusal(fname, policy);
  if (!refused.empty()) {
    error = "cannot load module \"" + fname + "\": " + refused;
    return false;
  }
  const std::string function = initfunc.empty() ? defaultInitFunction(fname) : initfunc;
  if (!isIdentifier(function)) {
    error = "module \"" + fname + "\": \"" + function + "\" is no function name";
    return false;
  }
  void* handle = nullptr;
  // Stays as it is when there is no candidate to try; otherwise the error of the last failed path
  // is reported.
  std::string lastError = "not found";
  for (const std::string& path : candidates(fname, policy.loadPath)) {
    // Modules stay loaded for the life of the process: their code may run
    // until the very end.
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (handle != nullptr) break;
    lastError = ::dlerror();
  }
  if (handle == nullptr) {
    error = "cannot load module \"" + fname + "\": " + lastError;
    return false;
  }
  void* symbol = ::dlsym(handle, function.c_str());
  if (symbol == nullptr || !definedIn(handle, symbol)) {
    error = "module \"" + fname + "\" has no function " + function;
    return false;
  }
  reinterpret_cast<ModuleInitProc>(symbol)(manager);
  return true;
}

}  // namespace core
}  // namespace RTC
