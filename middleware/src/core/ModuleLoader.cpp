#include "ModuleLoader.h"

#include <coil/stringutil.h>
#include <dlfcn.h>
#include <rtm/Manager.h>

#include <vector>

namespace RTC {
namespace core {
namespace {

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

std::string defaultInitFunction(const std::string& fname) {
  std::string base =
      fname.substr(fname.find_last_of('/') == std::string::npos ? 0 : fname.find_last_of('/') + 1);
  base = base.substr(0, base.find('.'));
  return base + "Init";
}

}  // namespace

bool loadModule(const std::string& fname, const std::string& initfunc, const std::string& loadPath,
                Manager* manager, std::string& error) {
  void* handle = nullptr;
  std::string lastError = "not found";
  for (const std::string& path : candidates(fname, loadPath)) {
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
  const std::string function = initfunc.empty() ? defaultInitFunction(fname) : initfunc;
  void* symbol = ::dlsym(handle, function.c_str());
  if (symbol == nullptr) {
    error = "module \"" + fname + "\" has no function " + function;
    return false;
  }
  reinterpret_cast<ModuleInitProc>(symbol)(manager);
  return true;
}

}  // namespace core
}  // namespace RTC
