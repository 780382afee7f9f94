#include "ports/InPortCdrProvider.h"

#include <omniORB4/callDescriptor.h>
#include <omniORB4/callHandle.h>

#include <cstring>
#include <limits>
#include <utility>

namespace RTC {
namespace ports {
namespace {

OpenRTM::PortStatus toWire(DataPortStatus::Enum status) {
  switch (status) {
    case DataPortStatus::PORT_OK:
      return OpenRTM::PORT_OK;
    case DataPortStatus::BUFFER_FULL:
      return OpenRTM::BUFFER_FULL;
    case DataPortStatus::BUFFER_TIMEOUT:
      return OpenRTM::BUFFER_TIMEOUT;
    case DataPortStatus::PORT_ERROR:
    case DataPortStatus::BUFFER_ERROR:
    case DataPortStatus::PRECONDITION_NOT_MET:
      return OpenRTM::PORT_ERROR;
    case DataPortStatus::BUFFER_EMPTY:
    case DataPortStatus::SEND_FULL:
    case DataPortStatus::SEND_TIMEOUT:
    case DataPortStatus::RECV_EMPTY:
    case DataPortStatus::RECV_TIMEOUT:
    case DataPortStatus::INVALID_ARGS:
    case DataPortStatus::CONNECTION_LOST:
    case DataPortStatus::UNKNOWN_ERROR:
      break;
  }
  return OpenRTM::UNKNOWN_ERROR;
}

const char* const kNoUserExceptions[] = {nullptr};

// put(in CdrData data) as the generated skeleton reads it, the octets
// going into a slot of the port's buffer. omniORB uses it for every call
// that arrives over a connection; a collocated caller's own descriptor calls
// put with its CdrData.
class ReceivePut : public omniCallDescriptor {
 public:
  explicit ReceivePut(InPortReceiver& receiver)
      : omniCallDescriptor(&deliver, "put", sizeof "put", 0, kNoUserExceptions, 0, 1),
        m_receiver(receiver) {}
  ~ReceivePut() override {
    if (m_slot) m_receiver.giveBack(std::move(m_slot));
  }

  void unmarshalArguments(cdrStream& in) override {
    CORBA::ULong length;
    length <<= in;
    // Checked against what the message holds before any storage is taken.
    if (length > static_cast<CORBA::ULong>(std::numeric_limits<int>::max()) ||
        !in.checkInputOverrun(1, length)) {
      _CORBA_marshal_sequence_range_check_error(in);
    }
    m_slot = m_receiver.takeSlot();
    unsigned char* octets = m_slot->prepare(length);
    if (length) in.get_octet_array(octets, static_cast<int>(length));
  }
  void marshalReturnedValues(cdrStream& out) override { m_result >>= out; }

 private:
  static void deliver(omniCallDescriptor* descriptor, omniServant*) {
    ReceivePut& call = *static_cast<ReceivePut*>(descriptor);
    call.m_result = toWire(call.m_receiver.receive(std::move(call.m_slot)));
  }

  InPortReceiver& m_receiver;
  InPortBufferBase::Slot m_slot;
  OpenRTM::PortStatus m_result = OpenRTM::UNKNOWN_ERROR;
};

}  // namespace

InPortCdrProvider::InPortCdrProvider(std::shared_ptr<InPortReceiver> receiver)
    : m_receiver(std::move(receiver)) {}

OpenRTM::PortStatus InPortCdrProvider::put(const OpenRTM::CdrData& data) {
  return toWire(m_receiver->receive(data.get_buffer(), data.length()));
}

CORBA::Boolean InPortCdrProvider::_dispatch(omniCallHandle& handle) {
  if (std::strcmp(handle.operation_name(), "put") != 0) {
    return POA_OpenRTM::InPortCdr::_dispatch(handle);
  }
  ReceivePut call(*m_receiver);
  handle.upcall(this, call);
  return 1;
}

}  // namespace ports
}  // namespace RTC
