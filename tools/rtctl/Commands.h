// The subcommands of rtctl. Each takes its own arguments (after the
// subcommand's name), prints its result on standard output and returns
// normally on success; failures are thrown as RtctlError.
#ifndef ITINERIX_TOOLS_RTCTL_COMMANDS_H
#define ITINERIX_TOOLS_RTCTL_COMMANDS_H

#include <string>
#include <vector>

#include "Session.h"

namespace rtctl {

using Arguments = std::vector<std::string>;

void runList(Session& session, const Arguments& args);
void runShow(Session& session, const Arguments& args);
void runConnect(Session& session, const Arguments& args);
void runDisconnect(Session& session, const Arguments& args);
// activate, deactivate, reset
void runTransition(Session& session, const std::string& command, const Arguments& args);
void runExit(Session& session, const Arguments& args);
void runSet(Session& session, const Arguments& args);
void runSendStart(Session& session, const Arguments& args);
void runSendGoal(Session& session, const Arguments& args);
void runWatch(Session& session, const Arguments& args);

// RtctlError Usage "<command>: <problem>" unless args.size() is within [min, max].
void requireCount(const std::string& command, const Arguments& args, std::size_t min,
                  std::size_t max);
// A finite number; RtctlError Usage naming what.
double parseNumber(const std::string& text, const std::string& what);

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_COMMANDS_H
