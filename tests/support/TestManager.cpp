/*
 * Starts the process's middleware manager from a list of strings, in the order init, activate,
 * run.
 */
#include "support/TestManager.h"

#include <stdexcept>

namespace itinerix::test {

RTC::Manager& startManager(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(&arg[0]);
  // The terminating null is not counted in argc, which comes from args.
  argv.push_back(nullptr);
  RTC::Manager* manager = RTC::Manager::init(static_cast<int>(args.size()), argv.data());
  if (manager == nullptr || !manager->activateManager()) {
    throw std::runtime_error("the middleware of " + args[0] + " does not start");
  }
  manager->runManager(true);
  return *manager;
}

}  // namespace itinerix::test
