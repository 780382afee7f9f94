#ifndef ITINERIX_TESTS_SUPPORT_TESTMANAGER_H
#define ITINERIX_TESTS_SUPPORT_TESTMANAGER_H

#include <rtm/Manager.h>

#include <string>
#include <vector>

namespace itinerix::test {

// Initialises this process's manager with the command line (args[0] is the
// program's name), activates it and runs it on its own threads. Once per
// process; std::runtime_error when the middleware does not start.
RTC::Manager& startManager(std::vector<std::string> args);

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_TESTMANAGER_H
