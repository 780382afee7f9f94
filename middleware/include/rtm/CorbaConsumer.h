// Holders of the object reference a service port's consumer receives when
// the port is connected.
#ifndef RTM_CORBACONSUMER_H
#define RTM_CORBACONSUMER_H

#include <rtm/RTC.h>

namespace RTC {

class CorbaConsumerBase {
 public:
  CorbaConsumerBase() {}
  CorbaConsumerBase(const CorbaConsumerBase& x) : m_objref(CORBA::Object::_duplicate(x.m_objref)) {}
  CorbaConsumerBase& operator=(const CorbaConsumerBase& x) {
    CorbaConsumerBase tmp(x);
    tmp.swap(*this);
    return *this;
  }
  void swap(CorbaConsumerBase& x) {
    CORBA::Object_var held = m_objref._retn();
    m_objref = x.m_objref._retn();
    x.m_objref = held._retn();
  }
  virtual ~CorbaConsumerBase() {}

  // Keeps a duplicate of obj; false (holding nil) for nil.
  virtual bool setObject(CORBA::Object_ptr obj) {
    if (CORBA::is_nil(obj)) {
      releaseObject();
      return false;
    }
    m_objref = CORBA::Object::_duplicate(obj);
    return true;
  }
  // Borrowed; nil while not connected.
  virtual CORBA::Object_ptr getObject() { return m_objref.in(); }
  virtual void releaseObject() { m_objref = CORBA::Object::_nil(); }

 protected:
  CORBA::Object_var m_objref;
};

template <class ObjectType, typename ObjectTypePtr = typename ObjectType::_ptr_type,
          typename ObjectTypeVar = typename ObjectType::_var_type>
class CorbaConsumer : public CorbaConsumerBase {
 public:
  CorbaConsumer() {}
  CorbaConsumer(const CorbaConsumer& x)
      : CorbaConsumerBase(x), m_var(ObjectType::_duplicate(x.m_var.in())) {}
  CorbaConsumer& operator=(const CorbaConsumer& x) {
    CorbaConsumer tmp(x);
    tmp.swap(*this);
    return *this;
  }
  void swap(CorbaConsumer& x) {
    CorbaConsumerBase::swap(x);
    ObjectTypeVar held = m_var._retn();
    m_var = x.m_var._retn();
    x.m_var = held._retn();
  }
  ~CorbaConsumer() override { releaseObject(); }

  // Keeps obj only if it narrows to ObjectType; otherwise holds nil and
  // returns false. The narrow may ask the object remotely; a failure of
  // that call also gives false.
  bool setObject(CORBA::Object_ptr obj) override {
    ObjectTypeVar narrowed;
    try {
      if (!CORBA::is_nil(obj)) narrowed = ObjectType::_narrow(obj);
    } catch (const CORBA::SystemException&) {
      narrowed = ObjectType::_nil();
    }
    if (CORBA::is_nil(narrowed.in())) {
      releaseObject();
      return false;
    }
    CorbaConsumerBase::setObject(obj);
    m_var = narrowed._retn();
    return true;
  }
  // Borrowed; nil while not connected.
  ObjectTypePtr operator->() { return m_var.in(); }
  ObjectTypePtr _ptr() { return m_var.in(); }
  void releaseObject() override {
    CorbaConsumerBase::releaseObject();
    m_var = ObjectType::_nil();
  }

 private:
  ObjectTypeVar m_var;
};

}  // namespace RTC

#endif  // RTM_CORBACONSUMER_H
