// The sending side of one OutPort connector: how a written sample reaches the
// connector's InPortCdr. "flush" pushes inside write(); "new" and "periodic"
// queue the sample and push from their own thread, so write() never waits
// for the peer.
#ifndef RTM_SRC_PORTS_PUBLISHER_H
#define RTM_SRC_PORTS_PUBLISHER_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "ports/CdrCodec.h"
#include "rtm/DataPortStatus.h"

namespace coil {
class Properties;
}

namespace RTC {
namespace ports {

// One remote put.
class PushTarget {
 public:
  virtual ~PushTarget() = default;
  // PORT_OK, PORT_ERROR, SEND_FULL, SEND_TIMEOUT or UNKNOWN_ERROR from the
  // receiver's answer; CONNECTION_LOST when the call itself failed.
  virtual DataPortStatus::Enum push(const CdrBytes& sample) = 0;
};

class Publisher {
 public:
  virtual ~Publisher() = default;
  // flush: the push result. new/periodic: PORT_OK once queued, or
  // CONNECTION_LOST after the connection was found lost.
  virtual DataPortStatus::Enum write(const CdrSample& sample) = 0;
};

// Called once, from the publisher's thread, when a push found the
// connection lost; it must not destroy the publisher itself.
using LostHandler = std::function<void()>;

// Builds the publisher that conf asks for: io_mode (block, nonblock,
// periodic) when present, else subscription_type (flush, new, periodic; any
// case). publisher.push_policy (all, fifo, skip, new), publisher.skip_count,
// publisher.push_rate (or push_rate; Hz, required for periodic) shape the
// queued kinds, which keep at most queueLength unsent samples (the oldest
// goes first). On a value it cannot use it returns null and says why in
// problem.
std::unique_ptr<Publisher> createPublisher(const coil::Properties& conf,
                                           std::shared_ptr<PushTarget> target, LostHandler onLost,
                                           std::size_t queueLength, std::string& problem);

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_PUBLISHER_H
