// A minimal ZUV::AreaInfoService provider whose answer names itself.
#ifndef TESTS_MIDDLEWARE_PORTS_AREAINFOSERVANT_H
#define TESTS_MIDDLEWARE_PORTS_AREAINFOSERVANT_H

#include <atomic>

#include "ZUV.hh"

namespace porttest {

class AreaInfoServant : public virtual POA_ZUV::AreaInfoService,
                        public virtual PortableServer::RefCountServantBase {
 public:
  explicit AreaInfoServant(CORBA::Long firstId) : m_firstId(firstId) {}
  // Two areas with ids firstId and firstId + 1; tm.sec counts the calls.
  ZUV::TimedAreaInfo* getAreaInfo() override {
    auto* info = new ZUV::TimedAreaInfo;
    info->tm.sec = static_cast<CORBA::ULong>(++m_calls);
    info->tm.nsec = 0;
    info->data.length(2);
    for (CORBA::ULong i = 0; i < 2; ++i) {
      info->data[i].id = m_firstId + static_cast<CORBA::Long>(i);
      info->data[i].population = 3;
    }
    return info;
  }

 private:
  const CORBA::Long m_firstId;
  std::atomic<int> m_calls{0};
};

}  // namespace porttest

#endif  // TESTS_MIDDLEWARE_PORTS_AREAINFOSERVANT_H
