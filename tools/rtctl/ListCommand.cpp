/*
 * Prints the names below a naming context, each with its component's state. The entries are
 * collected first, and each component is then resolved and queried in turn.
 */
#include <iostream>

#include "Commands.h"
#include "CorbaFailure.h"
#include "NameTree.h"
#include "RemoteComponent.h"
#include "RtctlError.h"

namespace rtctl {
namespace {

// The state of a listed component, or why it has none.
std::string describeEntry(Session& session, const std::string& nameServer, const NameEntry& entry) {
  // Only entries of kind "rtc" are contacted; others just show their kind.
  if (entry.kind != "rtc") return entry.kind.empty() ? "(object)" : "(" + entry.kind + ")";
  Address address;
  address.nameServer = nameServer;
  address.name = entry.path;
  // The failure becomes part of the line, so one dead component does not end the listing.
  try {
    return stateText(stateOf(session.resolve(address)));
  } catch (const RtctlError& e) {
    return std::string("(not answering: ") + e.what() + ")";
  }
}

}  // namespace

void runList(Session& session, const Arguments& args) {
  requireCount("list", args, 0, 1);
  // Catches a mistyped option that would otherwise be looked up as a naming context.
  if (!args.empty() && args[0].compare(0, 1, "-") == 0)
    throw RtctlError(ExitStatus::Usage,
                     "list: unknown option \"" + args[0] + "\" (see rtctl --help)");
  const std::string nameServer = session.options().nameServer;
  const std::string context = args.empty() ? "" : args[0];
  const std::string where = nameServer + (context.empty() ? "" : "/" + context);
  RTC::CorbaNaming& naming = session.naming(nameServer);
  const std::vector<NameEntry> entries =
      guarded("listing " + where, [&] { return listLeaves(naming, context); });
  for (const NameEntry& entry : entries) {
    std::cout << entry.path << "  " << describeEntry(session, nameServer, entry) << "\n";
  }
  if (entries.empty()) std::cout << "(no names under " << where << ")\n";
  std::cout << std::flush;
}

}  // namespace rtctl
