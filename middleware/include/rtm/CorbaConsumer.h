// Holders of the object reference a service port's consumer receives when
// the port is connected.
//
// The port sets and releases the reference on an ORB thread while the
// component may be calling through it on its execution context's thread,
// without a lock of its own. A reference once handed out therefore stays
// valid for the consumer's lifetime: setObject() and releaseObject() retire
// the previous one instead of releasing it, and a later setObject() with an
// equivalent reference (a reconnect to the same provider) takes the retired
// one back, so the retired list grows only with distinct providers. The
// current reference is read and replaced under a mutex.
#ifndef RTM_CORBACONSUMER_H
#define RTM_CORBACONSUMER_H

#include <rtm/RTC.h>

#include <mutex>
#include <vector>

namespace RTC {

namespace detail {

// Moves held (left nil) into retired.
template <class Var>
void retireReference(Var& held, std::vector<Var>& retired) {
  if (CORBA::is_nil(held.in())) return;
  retired.push_back(Var());
  retired.back() = held._retn();
}

// held (nil on entry) becomes the retired reference equivalent to fresh,
// taken back, or else fresh itself; fresh was never handed out.
template <class Var>
void adoptReference(Var& held, std::vector<Var>& retired, Var& fresh) {
  for (auto it = retired.begin(); it != retired.end(); ++it) {
    bool same = false;
    try {
      same = (*it)->_is_equivalent(fresh.in());
    } catch (const CORBA::SystemException&) {
    }
    if (same) {
      held = it->_retn();
      retired.erase(it);
      return;
    }
  }
  held = fresh._retn();
}

}  // namespace detail

class CorbaConsumerBase {
 public:
  CorbaConsumerBase() {}
  CorbaConsumerBase(const CorbaConsumerBase& x) {
    std::lock_guard<std::mutex> lock(x.m_mutex);
    m_objref = CORBA::Object::_duplicate(x.m_objref.in());
  }
  CorbaConsumerBase& operator=(const CorbaConsumerBase& x) {
    CorbaConsumerBase tmp(x);
    tmp.swap(*this);
    return *this;
  }
  void swap(CorbaConsumerBase& x) {
    if (&x == this) return;
    std::lock(m_mutex, x.m_mutex);
    std::lock_guard<std::mutex> mine(m_mutex, std::adopt_lock);
    std::lock_guard<std::mutex> theirs(x.m_mutex, std::adopt_lock);
    CORBA::Object_var held = m_objref._retn();
    m_objref = x.m_objref._retn();
    x.m_objref = held._retn();
    m_retired.swap(x.m_retired);
  }
  virtual ~CorbaConsumerBase() {}

  // The reference setObject() would keep for obj (a new one), or nil when it
  // would keep none; nothing changes. May ask obj remotely, so callers hold
  // no lock of theirs across it; setObject() with the reference returned
  // does not ask again.
  virtual CORBA::Object_ptr acceptableObject(CORBA::Object_ptr obj) {
    return CORBA::Object::_duplicate(obj);
  }
  // Keeps obj; false (holding nil) for nil.
  virtual bool setObject(CORBA::Object_ptr obj) {
    if (CORBA::is_nil(obj)) {
      releaseObject();
      return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    replaceObject(obj);
    return true;
  }
  // Borrowed, valid for the consumer's lifetime; nil while not connected.
  virtual CORBA::Object_ptr getObject() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objref.in();
  }
  virtual void releaseObject() {
    std::lock_guard<std::mutex> lock(m_mutex);
    detail::retireReference(m_objref, m_retired);
  }

 protected:
  // Under m_mutex.
  void replaceObject(CORBA::Object_ptr obj) {
    CORBA::Object_var fresh = CORBA::Object::_duplicate(obj);
    detail::retireReference(m_objref, m_retired);
    detail::adoptReference(m_objref, m_retired, fresh);
  }

  mutable std::mutex m_mutex;

 private:
  CORBA::Object_var m_objref;
  std::vector<CORBA::Object_var> m_retired;
};

template <class ObjectType, typename ObjectTypePtr = typename ObjectType::_ptr_type,
          typename ObjectTypeVar = typename ObjectType::_var_type>
class CorbaConsumer : public CorbaConsumerBase {
 public:
  CorbaConsumer() {}
  CorbaConsumer(const CorbaConsumer& x) : CorbaConsumerBase(x) {
    std::lock_guard<std::mutex> lock(x.m_mutex);
    m_var = ObjectType::_duplicate(x.m_var.in());
  }
  CorbaConsumer& operator=(const CorbaConsumer& x) {
    CorbaConsumer tmp(x);
    tmp.swap(*this);
    return *this;
  }
  void swap(CorbaConsumer& x) {
    if (&x == this) return;
    CorbaConsumerBase::swap(x);
    std::lock(m_mutex, x.m_mutex);
    std::lock_guard<std::mutex> mine(m_mutex, std::adopt_lock);
    std::lock_guard<std::mutex> theirs(x.m_mutex, std::adopt_lock);
    ObjectTypeVar held = m_var._retn();
    m_var = x.m_var._retn();
    x.m_var = held._retn();
    m_retiredTyped.swap(x.m_retiredTyped);
  }
  ~CorbaConsumer() override {}

  CORBA::Object_ptr acceptableObject(CORBA::Object_ptr obj) override { return narrow(obj); }
  // Keeps obj only if it narrows to ObjectType; otherwise holds nil and
  // returns false. The narrow may ask the object remotely; a failure of
  // that call also gives false.
  bool setObject(CORBA::Object_ptr obj) override {
    ObjectTypeVar narrowed = narrow(obj);
    if (CORBA::is_nil(narrowed.in())) {
      releaseObject();
      return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    replaceObject(obj);
    detail::retireReference(m_var, m_retiredTyped);
    detail::adoptReference(m_var, m_retiredTyped, narrowed);
    return true;
  }
  // Borrowed, valid for the consumer's lifetime; nil while not connected.
  ObjectTypePtr operator->() { return _ptr(); }
  ObjectTypePtr _ptr() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_var.in();
  }
  void releaseObject() override {
    CorbaConsumerBase::releaseObject();
    std::lock_guard<std::mutex> lock(m_mutex);
    detail::retireReference(m_var, m_retiredTyped);
  }

 private:
  // Nil for nil, for another type and when the object cannot be asked.
  static ObjectTypePtr narrow(CORBA::Object_ptr obj) {
    try {
      if (!CORBA::is_nil(obj)) return ObjectType::_narrow(obj);
    } catch (const CORBA::SystemException&) {
    }
    return ObjectType::_nil();
  }

  ObjectTypeVar m_var;
  std::vector<ObjectTypeVar> m_retiredTyped;
};

}  // namespace RTC

#endif  // RTM_CORBACONSUMER_H
