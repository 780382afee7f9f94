// The ORB of a fault-test binary, on 127.0.0.1. Set up once per binary by a
// GoogleTest environment (FaultOrb.cpp goes into the binary's own sources);
// the layer's ports use it too. Calls from the test give up after 10 s, so a
// hung peer can never hang a test.
#ifndef ITINERIX_TESTS_FAULT_SUPPORT_FAULTORB_H
#define ITINERIX_TESTS_FAULT_SUPPORT_FAULTORB_H

#include <omniORB4/CORBA.h>

namespace itinerix::fault {

CORBA::ORB_ptr orb();

}  // namespace itinerix::fault

#endif  // ITINERIX_TESTS_FAULT_SUPPORT_FAULTORB_H
