// manager.components.preconnect: connections between ports of this process's
// components, made at start-up. Entries are comma-separated, in the form
//   Comp0.out?port=Comp1.in&dataflow_type=push&interface_type=corba_cdr
// or the older
//   Comp0.out:Comp1.in(dataflow_type=push&interface_type=corba_cdr)
// Keys without a "dataport." prefix get one; dataflow_type defaults to push,
// interface_type to corba_cdr, subscription_type to flush, and data_type to
// the first port's advertised type.
#ifndef RTM_SRC_CORE_PRECONNECT_H
#define RTM_SRC_CORE_PRECONNECT_H

#include <coil/Properties.h>

#include <string>

namespace RTC {
namespace core {

struct Preconnection {
  std::string from;  // "<instance>.<port>"
  std::string to;
  coil::Properties properties;  // connector properties
};

// False with a reason for an entry in neither form.
bool parsePreconnection(const std::string& entry, Preconnection& connection, std::string& error);

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_PRECONNECT_H
