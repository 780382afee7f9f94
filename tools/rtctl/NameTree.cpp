/*
 * Flattens a naming service tree into a list of leaves: listLeaves starts with an empty vector and
 * walk appends to it, calling itself for each sub-context within the depth bound.
 */
#include "NameTree.h"

namespace rtctl {
namespace {

const int kMaxDepth = 16;

std::string componentText(const CosNaming::NameComponent& component) {
  const std::string id = component.id.in();
  const std::string kind = component.kind.in();
  return kind.empty() ? id : id + "." + kind;
}

void walk(RTC::CorbaNaming& naming, const std::string& context, int depth,
          std::vector<NameEntry>& entries) {
  CosNaming::BindingList_var bindings;
  naming.list(context.c_str(), bindings);
  for (CORBA::ULong i = 0; i < bindings->length(); ++i) {
    const CosNaming::Binding& binding = bindings[i];
    if (binding.binding_name.length() == 0) continue;
    const CosNaming::NameComponent& last = binding.binding_name[binding.binding_name.length() - 1];
    // Context "host.host_cxt" with id "Itinerix0" and kind "rtc" gives
    // "host.host_cxt/Itinerix0.rtc"; at the root no slash is put in front.
    const std::string path = (context.empty() ? "" : context + "/") + componentText(last);
    if (binding.binding_type == CosNaming::ncontext) {
      // The start is depth 0, so contexts down to depth 16 are listed and deeper ones are left
      // out.
      if (depth < kMaxDepth) walk(naming, path, depth + 1, entries);
    } else {
      entries.push_back(NameEntry{path, last.id.in(), last.kind.in()});
    }
  }
}

}  // namespace

std::vector<NameEntry> listLeaves(RTC::CorbaNaming& naming, const std::string& context) {
  std::vector<NameEntry> entries;
  walk(naming, context, 0, entries);
  return entries;
}

}  // namespace rtctl
