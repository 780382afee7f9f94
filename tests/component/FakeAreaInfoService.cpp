/*
 * Answers map requests with a copy of the stored map or an exception, and existence queries from a
 * script. One mutex guards the behaviour the test sets and the counters it reads, because ORB
 * threads use them at the same time.
 */
#include "FakeAreaInfoService.h"

#include <utility>

namespace itinerix::test {

void FakeAreaInfoService::serve(const ZUV::TimedAreaInfo& map) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_map = map;
  m_failing = false;
}

void FakeAreaInfoService::failWithTransient() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_failing = true;
}

void FakeAreaInfoService::scriptExistence(std::deque<bool> gone) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_scriptedGone = std::move(gone);
}

int FakeAreaInfoService::areaInfoCalls() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_areaInfoCalls;
}

int FakeAreaInfoService::existenceQueries() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_existenceQueries;
}

ZUV::TimedAreaInfo* FakeAreaInfoService::getAreaInfo() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Counted before the exception, so a failed fetch shows in areaInfoCalls too.
  ++m_areaInfoCalls;
  if (m_failing) {
    throw CORBA::TRANSIENT(0, CORBA::COMPLETED_NO);
  }
  // The caller takes ownership of the result, so it must be a fresh copy and never m_map itself.
  return new ZUV::TimedAreaInfo(m_map);
}

CORBA::Boolean FakeAreaInfoService::_non_existent() {
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_existenceQueries;
  if (m_scriptedGone.empty()) return false;
  const bool gone = m_scriptedGone.front();
  m_scriptedGone.pop_front();
  return gone;
}

}  // namespace itinerix::test
