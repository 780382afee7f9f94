// The OpenRTM::InPortCdr object of one InPort connector. The POA owns it;
// it holds the connector's receiver, so a put still in progress when the
// connector goes away finds a valid (closed) receiver. A put from another
// process is read from the request straight into the buffer's storage,
// not into a CdrData of its own first.
#ifndef RTM_SRC_PORTS_INPORTCDRPROVIDER_H
#define RTM_SRC_PORTS_INPORTCDRPROVIDER_H

#include <rtm/idl/DataPortSkel.h>

#include <memory>

#include "ports/InPortReceiver.h"

namespace RTC {
namespace ports {

class InPortCdrProvider : public virtual POA_OpenRTM::InPortCdr {
 public:
  explicit InPortCdrProvider(std::shared_ptr<InPortReceiver> receiver);
  OpenRTM::PortStatus put(const OpenRTM::CdrData& data) override;
  CORBA::Boolean _dispatch(omniCallHandle& handle) override;

 private:
  std::shared_ptr<InPortReceiver> m_receiver;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_INPORTCDRPROVIDER_H
