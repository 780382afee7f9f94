// The periodic execution context. Each component creates and owns its
// context from its exec_cxt.* properties (periodic.type
// PeriodicExecutionContext or ExtTrigExecutionContext, periodic.rate in Hz,
// sync_* and *_timeout); the implementation is internal to the layer and
// reached through RTC::ExecutionContextService.
#ifndef RTM_PERIODICEXECUTIONCONTEXT_H
#define RTM_PERIODICEXECUTIONCONTEXT_H

#include <rtm/RTC.h>

#endif  // RTM_PERIODICEXECUTIONCONTEXT_H
