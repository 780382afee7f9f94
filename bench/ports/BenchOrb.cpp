#include "BenchOrb.h"

#include <string>
#include <vector>

namespace portbench {

CORBA::ORB_ptr initOrb(const char* programName) {
  std::vector<std::string> args = {programName, "-ORBendPoint", "giop:tcp:127.0.0.1:"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  return CORBA::ORB_init(argc, argv.data());
}

}  // namespace portbench
