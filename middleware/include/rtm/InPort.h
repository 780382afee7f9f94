// RTC::InPort<T>: an InPort whose samples are read into a bound variable.
#ifndef RTM_INPORT_H
#define RTM_INPORT_H

#include <rtm/InPortBase.h>

#include <memory>

#include "ports/BufferPolicy.h"
#include "ports/DataTypeName.h"
#include "ports/InPortBuffer.h"

namespace RTC {

template <class DataType>
class InPort : public InPortBase {
 public:
  // The five trailing parameters of the 1.x signature are accepted and
  // ignored: the buffer comes from the port's and the connector's
  // buffer.* properties. value must outlive the port.
  InPort(const char* name, DataType& value, int = 64, bool = false, bool = false, int = 0, int = 0)
      : InPortBase(name, ports::dataTypeNameOf<DataType>()), m_value(value) {}
  ~InPort() override {}

  // The oldest unread sample of the port's buffer, which every connector
  // feeds, into the bound variable. Under the default readback policy an empty buffer that has
  // delivered before gives its last sample again. False (variable
  // unchanged) without connector, on an empty buffer that never delivered or
  // under do_nothing, and on a block timeout.
  bool read() override {
    ports::InPortBufferBase* buffer = connectedBuffer();
    if (!buffer) return false;
    auto& typed = static_cast<ports::InPortBuffer<DataType>&>(*buffer);
    return typed.read(m_value) == ports::BufferResult::Ok;
  }

  void operator>>(DataType& rhs) {
    read();
    rhs = m_value;
  }

  virtual const char* name() { return getName(); }

 protected:
  std::shared_ptr<ports::InPortBufferBase> createBuffer(const coil::Properties& conf) override {
    return std::make_shared<ports::InPortBuffer<DataType>>(getName(),
                                                           ports::bufferPolicyFrom(conf, rtclog));
  }

 private:
  DataType& m_value;
};

}  // namespace RTC

#endif  // RTM_INPORT_H
