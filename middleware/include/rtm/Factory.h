// Component factories: the function pair a module registers with the
// manager, and the factory objects holding them with their profile.
#ifndef RTM_FACTORY_H
#define RTM_FACTORY_H

#include <rtm/RTC.h>

namespace RTC {

class Manager;
class RTObject_impl;

typedef RTObject_impl* (*RtcNewFunc)(Manager* manager);
typedef void (*RtcDeleteFunc)(RTObject_impl* rtc);

template <class T_New>
RTObject_impl* Create(Manager* manager) {
  return new T_New(manager);
}

// Through T_Delete, which is complete where a module instantiates this:
// RTObject_impl is not complete here.
template <class T_Delete>
void Delete(RTObject_impl* rtc) {
  delete static_cast<T_Delete*>(rtc);
}

class FactoryBase {
 public:
  explicit FactoryBase(const coil::Properties& profile);
  virtual ~FactoryBase();
  // A new component, or null when the constructor failed.
  virtual RTObject_impl* create(Manager* mgr) = 0;
  virtual void destroy(RTObject_impl* comp) = 0;
  virtual coil::Properties& profile();
  // The number of components this factory has created and not destroyed.
  virtual int number();

 protected:
  coil::Properties m_profile;
  int m_number;
};

class FactoryCXX : public FactoryBase {
 public:
  FactoryCXX(const coil::Properties& profile, RtcNewFunc new_func, RtcDeleteFunc delete_func);
  RTObject_impl* create(Manager* mgr) override;
  void destroy(RTObject_impl* comp) override;

 protected:
  RtcNewFunc m_new;
  RtcDeleteFunc m_delete;
};

}  // namespace RTC

#endif  // RTM_FACTORY_H
