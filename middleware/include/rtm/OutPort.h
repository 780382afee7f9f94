// RTC::OutPort<T>: an OutPort that sends a bound variable.
#ifndef RTM_OUTPORT_H
#define RTM_OUTPORT_H

#include <rtm/OutPortBase.h>
#include <sys/time.h>

#include "ports/CdrCodec.h"
#include "ports/DataTypeName.h"

namespace RTC {

template <class DataType>
class OutPort : public OutPortBase {
 public:
  // value must outlive the port.
  OutPort(const char* name, DataType& value)
      : OutPortBase(name, ports::dataTypeNameOf<DataType>()), m_value(value) {}
  ~OutPort() override {}

  // Sends value to every connector. True only if every connector accepted
  // it; false without connector or when a connector reports an error.
  virtual bool write(DataType& value) {
    return writeEncoded([&value](ports::ByteOrder order, ports::CdrBytes& out) {
      ports::encodeCdrInto(value, order, out);
    });
  }
  // Sends the bound variable.
  virtual bool write() { return write(m_value); }
  bool operator<<(DataType& value) { return write(value); }

 private:
  DataType& m_value;
};

}  // namespace RTC

// Sets data.tm to the current wall-clock time.
template <class DataType>
void setTimestamp(DataType& data) {
  timeval now;
  gettimeofday(&now, nullptr);
  data.tm.sec = static_cast<CORBA::ULong>(now.tv_sec);
  data.tm.nsec = static_cast<CORBA::ULong>(now.tv_usec) * 1000u;
}

#endif  // RTM_OUTPORT_H
