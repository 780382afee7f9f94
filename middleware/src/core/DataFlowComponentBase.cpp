#include "rtm/DataFlowComponentBase.h"

namespace RTC {

DataFlowComponentBase::DataFlowComponentBase(Manager* manager) : RTObject_impl(manager) {}

DataFlowComponentBase::~DataFlowComponentBase() = default;

// Nothing to prepare beyond what the manager does at creation.
void DataFlowComponentBase::init() {}

}  // namespace RTC
