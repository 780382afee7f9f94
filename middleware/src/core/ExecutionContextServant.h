// The CORBA objects of an execution context: RTC::ExecutionContextService
// for the periodic type, OpenRTM::ExtTrigExecutionContextService (tick) for
// the externally triggered one. Both forward to one engine.
#ifndef RTM_SRC_CORE_EXECUTIONCONTEXTSERVANT_H
#define RTM_SRC_CORE_EXECUTIONCONTEXTSERVANT_H

#include <rtm/RTC.h>

#include <memory>
#include <string>

#include "ExecutionContextEngine.h"

namespace RTC {
namespace core {

// An execution context activated on a POA. The POA owns the servant; the
// engine outlives both for as long as its thread runs.
struct ExecutionContextObject {
  std::shared_ptr<ExecutionContextEngine> engine;
  ExecutionContextService_var ref;
  PortableServer::ObjectId_var id;
  bool active = false;
};

ExecutionContextObject createExecutionContext(ExecutionContextSettings settings,
                                              const std::string& logName,
                                              PortableServer::POA_ptr poa);
// Deactivates the CORBA object; the engine is left as it is.
void deactivateExecutionContext(ExecutionContextObject& ec, PortableServer::POA_ptr poa);

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_EXECUTIONCONTEXTSERVANT_H
