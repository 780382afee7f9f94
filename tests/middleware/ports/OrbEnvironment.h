// One ORB per test binary on 127.0.0.1, with the RootPOA active and handed to
// the middleware through RTC::detail::setOrb. Linking OrbEnvironment.cpp
// registers it with GoogleTest.
#ifndef TESTS_MIDDLEWARE_PORTS_ORBENVIRONMENT_H
#define TESTS_MIDDLEWARE_PORTS_ORBENVIRONMENT_H

#include <omniORB4/CORBA.h>

namespace testorb {

CORBA::ORB_ptr orb();
PortableServer::POA_ptr poa();

}  // namespace testorb

#endif  // TESTS_MIDDLEWARE_PORTS_ORBENVIRONMENT_H
