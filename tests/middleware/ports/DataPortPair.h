// An OutPort and an InPort of one type, owned by the test as two components
// would own them, ready to be connected through PortService::connect.
#ifndef TESTS_MIDDLEWARE_PORTS_DATAPORTPAIR_H
#define TESTS_MIDDLEWARE_PORTS_DATAPORTPAIR_H

// clang-format off
#include "Samples.h"
#include <rtm/InPort.h>
#include <rtm/OutPort.h>
// clang-format on

#include <string>
#include <vector>

#include "PortTestSupport.h"

namespace porttest {

template <class T>
struct DataPortPair {
  T sent{};
  T received{};
  RTC::OutPort<T> out{"out", sent};
  RTC::InPort<T> in{"in", received};

  explicit DataPortPair(const coil::Properties& inOptions = coil::Properties(),
                        const coil::Properties& outOptions = coil::Properties()) {
    coil::Properties inProps(inOptions);
    coil::Properties outProps(outOptions);
    out.setOwner(RTC::RTObject::_nil(), "Source0");
    in.setOwner(RTC::RTObject::_nil(), "Sink0");
    out.init(outProps);
    in.init(inProps);
    // As addOutPort/addInPort do: the reference exists from registration on.
    out.getPortRef();
    in.getPortRef();
  }

  std::string dataType() {
    return stringValue(RTC::PortProfile_var(out.getPortProfile())->properties,
                       "dataport.data_type");
  }

  // connect() as rtcon calls it: on the first port of the list.
  RTC::ReturnCode_t connect(const Props& props, bool inFirst = false) {
    last = inFirst ? profile({in.getPortRef(), out.getPortRef()}, props)
                   : profile({out.getPortRef(), in.getPortRef()}, props);
    return (inFirst ? in.getPortRef() : out.getPortRef())->connect(last);
  }
  RTC::ReturnCode_t connectFlush(const Props& extra = {}, bool inFirst = false) {
    return connect(dataProps("flush", dataType().c_str(), extra), inFirst);
  }

  // write() takes the value by non-const reference, as OpenRTM's does.
  bool send(T value) { return out.write(value); }

  std::vector<T> drain() {
    std::vector<T> got;
    while (!in.isEmpty() && in.read()) got.push_back(received);
    return got;
  }

  RTC::ConnectorProfile last;
};

}  // namespace porttest

#endif  // TESTS_MIDDLEWARE_PORTS_DATAPORTPAIR_H
