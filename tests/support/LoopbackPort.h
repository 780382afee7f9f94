#ifndef ITINERIX_TESTS_SUPPORT_LOOPBACKPORT_H
#define ITINERIX_TESTS_SUPPORT_LOOPBACKPORT_H

namespace itinerix::test {

// A TCP port on 127.0.0.1 that nothing listened on a moment ago;
// std::runtime_error when the system gives none.
int freeLoopbackPort();

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_LOOPBACKPORT_H
