// The argument of createComponent: "id", "RTC:vendor:category:id:version"
// or "RTC:vendor:category:id:language:version", optionally followed by
// "?key=value&key=value".
#ifndef RTM_SRC_CORE_COMPONENTARGS_H
#define RTM_SRC_CORE_COMPONENTARGS_H

#include <coil/Properties.h>

#include <string>

namespace RTC {
namespace core {

struct ComponentArgs {
  // implementation_id, and vendor, category, language, version where given.
  coil::Properties id;
  // The key=value settings.
  coil::Properties settings;
};

// False with a reason for an empty id or a malformed RTC: form.
bool parseComponentArgs(const std::string& text, ComponentArgs& args, std::string& error);

// Whether a factory profile matches every field the id gives.
bool matchesFactory(const coil::Properties& id, const coil::Properties& profile);

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_COMPONENTARGS_H
