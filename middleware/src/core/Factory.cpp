/*
 * Makes and destroys components through two functions supplied by the caller, and counts those
 * alive. create() counts only a component it returns and destroy() uncounts it, so number() can be
 * compared with an instance limit.
 */
#include "rtm/Factory.h"

#include <rtm/SystemLogger.h>

#include "common/ExceptionText.h"

namespace RTC {

FactoryBase::FactoryBase(const coil::Properties& profile) : m_profile(profile), m_number(0) {}

FactoryBase::~FactoryBase() = default;

coil::Properties& FactoryBase::profile() { return m_profile; }

int FactoryBase::number() { return m_number; }

FactoryCXX::FactoryCXX(const coil::Properties& profile, RtcNewFunc new_func,
                       RtcDeleteFunc delete_func)
    : FactoryBase(profile), m_new(new_func), m_delete(delete_func) {}

RTObject_impl* FactoryCXX::create(Manager* mgr) {
  Logger rtclog("factory");
  try {
    RTObject_impl* comp = m_new(mgr);
    if (comp != nullptr) ++m_number;
    return comp;
  } catch (...) {
    // No exception leaves create(): callers test for null, and the count stays unchanged.
    RTC_ERROR(("the constructor of %s threw %s", m_profile.getProperty("implementation_id").c_str(),
               detail::describeCurrentException().c_str()));
    return nullptr;
  }
}

void FactoryCXX::destroy(RTObject_impl* comp) {
  if (comp == nullptr) return;
  m_delete(comp);
  --m_number;
}

}  // namespace RTC
