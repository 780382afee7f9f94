// The process's ORB and the POA that hosts the middleware's servants.
// Internal to the layer: set once by the manager (or by a test harness)
// before any servant is activated; read from any thread afterwards.
#ifndef RTM_SRC_COMMON_ORB_H
#define RTM_SRC_COMMON_ORB_H

#include <omniORB4/CORBA.h>

namespace RTC {
namespace detail {

// Keeps duplicates of both references until clearOrb().
void setOrb(CORBA::ORB_ptr orb, PortableServer::POA_ptr poa);
void clearOrb();
// Borrowed references; nil before setOrb() and after clearOrb().
CORBA::ORB_ptr orb();
PortableServer::POA_ptr poa();

}  // namespace detail
}  // namespace RTC

#endif  // RTM_SRC_COMMON_ORB_H
