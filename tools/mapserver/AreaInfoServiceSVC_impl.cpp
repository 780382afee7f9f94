#include "AreaInfoServiceSVC_impl.h"

#include <omniORB4/callDescriptor.h>
#include <omniORB4/callHandle.h>

#include <cstring>
#include <utility>

namespace itinerix {

// getAreaInfo as the ORB's own call descriptor does it, except that the
// result is the shared reply body: nothing is copied per call. The turn is
// held until the reply is marshalled (the descriptor lives that long).
class AreaInfoServiceSVC_impl::PreparedCall : public omniCallDescriptor {
 public:
  explicit PreparedCall(AreaInfoServiceSVC_impl& servant)
      : omniCallDescriptor(&PreparedCall::serve, "getAreaInfo", sizeof "getAreaInfo", 0,
                           nullptr, 0, 1),
        m_turn(servant.m_gate) {}

  void marshalReturnedValues(cdrStream& out) override { m_reply->marshal(out); }

 private:
  static void serve(omniCallDescriptor* descriptor, omniServant* servant) {
    auto* call = static_cast<PreparedCall*>(descriptor);
    auto* self = dynamic_cast<AreaInfoServiceSVC_impl*>(servant);
    if (self == nullptr || !call->m_turn.admitted()) {
      throw CORBA::TRANSIENT(0, CORBA::COMPLETED_NO);
    }
    call->m_reply = self->replyForCall();
  }

  CallGate::Turn m_turn;
  std::shared_ptr<const PreparedReply> m_reply;
};

AreaInfoServiceSVC_impl::AreaInfoServiceSVC_impl() : m_gate(kCallsAtOnce, kTurnWait) {}

void AreaInfoServiceSVC_impl::setMap(const ZUV::TimedAreaInfo& map) {
  // Encoded outside the lock: calls keep being served meanwhile.
  auto reply = std::make_shared<const PreparedReply>(map);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_reply = std::move(reply);
}

std::shared_ptr<const PreparedReply> AreaInfoServiceSVC_impl::reply() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_reply;
}

std::shared_ptr<const PreparedReply> AreaInfoServiceSVC_impl::replyForCall() const {
  std::shared_ptr<const PreparedReply> current = reply();
  if (!current) throw CORBA::TRANSIENT(0, CORBA::COMPLETED_NO);
  return current;
}

ZUV::TimedAreaInfo* AreaInfoServiceSVC_impl::getAreaInfo() {
  const CallGate::Turn turn(m_gate);
  if (!turn.admitted()) throw CORBA::TRANSIENT(0, CORBA::COMPLETED_NO);
  return replyForCall()->copy();
}

CORBA::Boolean AreaInfoServiceSVC_impl::_dispatch(omniCallHandle& handle) {
  if (std::strcmp(handle.operation_name(), "getAreaInfo") != 0) {
    return POA_ZUV::AreaInfoService::_dispatch(handle);
  }
  PreparedCall call(*this);
  handle.upcall(this, call);
  return 1;
}

}  // namespace itinerix
