/*
 * Turns the endpoint chosen by the transport preparation into an argument list and starts the ORB
 * with it.
 */
#include "BenchOrb.h"

#include <string>
#include <vector>

#include "support/RawOrbTls.h"

namespace portbench {

CORBA::ORB_ptr initOrb(int argc, char** argv, bool listenPlainToo) {
  const std::string endpoint = itinerix::test::prepareOrbTransport(argc, argv);
  std::vector<std::string> args = {argv[0], "-ORBendPoint", endpoint};
  // A plain TCP endpoint already serves plain peers, so only another transport gets the second
  // one.
  if (listenPlainToo && endpoint.compare(0, 9, "giop:tcp:") != 0) {
    args.push_back("-ORBendPoint");
    args.push_back("giop:tcp:127.0.0.1:");
  }
  std::vector<char*> orbArgv;
  for (std::string& arg : args) orbArgv.push_back(&arg[0]);
  orbArgv.push_back(nullptr);
  int orbArgc = static_cast<int>(args.size());
  return CORBA::ORB_init(orbArgc, orbArgv.data());
}

}  // namespace portbench
