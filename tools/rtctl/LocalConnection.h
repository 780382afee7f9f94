// A data connection between a port of this process and a remote data port,
// made as rtinject and rtprint make theirs: connect() on the local port with
// the profile [local, remote], push over corba_cdr, subscription "flush" (a
// write returns once the remote buffer holds the sample). The destructor
// disconnects.
#ifndef ITINERIX_TOOLS_RTCTL_LOCALCONNECTION_H
#define ITINERIX_TOOLS_RTCTL_LOCALCONNECTION_H

#include <rtm/PortBase.h>

#include <string>

#include "RemoteComponent.h"

namespace rtctl {

// Gives a port created by the tool its owner-less profile and its servant.
void prepareLocalPort(RTC::PortBase& port);

// The data type the local port advertises.
std::string localDataType(RTC::PortBase& port);

class LocalConnection {
 public:
  // label names the remote port in messages ("Itinerix0:start"). RtctlError
  // Failed when the types differ or the remote port refuses.
  LocalConnection(RTC::PortBase& local, const RemotePort& remote, const std::string& label);
  ~LocalConnection();
  LocalConnection(const LocalConnection&) = delete;
  LocalConnection& operator=(const LocalConnection&) = delete;

 private:
  RTC::PortBase& m_local;
  std::string m_id;
};

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_LOCALCONNECTION_H
