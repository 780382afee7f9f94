// The base class of a data-flow component.
#ifndef RTM_DATAFLOWCOMPONENTBASE_H
#define RTM_DATAFLOWCOMPONENTBASE_H

#include <rtm/PeriodicExecutionContext.h>
#include <rtm/RTObject.h>
#include <rtm/idl/RTCSkel.h>

namespace RTC {

class Manager;

class DataFlowComponentBase : public RTObject_impl {
 public:
  DataFlowComponentBase(Manager* manager);
  virtual ~DataFlowComponentBase();
  void init();
};

}  // namespace RTC

#endif  // RTM_DATAFLOWCOMPONENTBASE_H
