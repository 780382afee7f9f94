// An area-map service of the tests: serves the map it is given, or throws a
// chosen CORBA system exception, and counts the calls it receives.
#ifndef ITINERIX_TESTS_COMPONENT_FAKEAREAINFOSERVICE_H
#define ITINERIX_TESTS_COMPONENT_FAKEAREAINFOSERVICE_H

#include <rtm/RTC.h>

#include <deque>
#include <mutex>

#include "ZUV.hh"

namespace itinerix::test {

// Operations run on ORB threads, concurrently with the test thread.
class FakeAreaInfoService : public virtual POA_ZUV::AreaInfoService,
                            public virtual PortableServer::RefCountServantBase {
 public:
  void serve(const ZUV::TimedAreaInfo& map);
  // Every later getAreaInfo raises CORBA::TRANSIENT until serve() is called.
  void failWithTransient();
  // The next existence queries answer these values in order (true: the
  // object is gone); later ones answer that it exists.
  void scriptExistence(std::deque<bool> gone);

  int areaInfoCalls() const;
  // Existence queries reach the servant once per planning cycle of a
  // component that is connected to it: a cycle counter for the tests.
  int existenceQueries() const;

  ZUV::TimedAreaInfo* getAreaInfo() override;
  CORBA::Boolean _non_existent() override;

 private:
  mutable std::mutex m_mutex;
  ZUV::TimedAreaInfo m_map;
  bool m_failing = false;
  std::deque<bool> m_scriptedGone;
  int m_areaInfoCalls = 0;
  int m_existenceQueries = 0;
};

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_COMPONENT_FAKEAREAINFOSERVICE_H
