// Sample values and exact comparisons for the port tests.
#ifndef TESTS_MIDDLEWARE_PORTS_SAMPLES_H
#define TESTS_MIDDLEWARE_PORTS_SAMPLES_H

#include <cstring>
#include <string>

#include "BasicDataType.hh"
#include "VEQ.hh"

namespace RTC {
// These operators sit in RTC so that argument-dependent lookup finds them from the templates in
// samples.
inline bool operator==(const Time& a, const Time& b) { return a.sec == b.sec && a.nsec == b.nsec; }
inline bool operator==(const TimedString& a, const TimedString& b) {
  return a.tm == b.tm && std::strcmp(a.data.in(), b.data.in()) == 0;
}
// Compares doubles exactly, without tolerance: one changed digit counts as a difference, and a NaN
// would never equal itself.
inline bool operator==(const Pose2D& a, const Pose2D& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.heading == b.heading;
}
inline bool operator==(const PoseVel2D& a, const PoseVel2D& b) {
  return a.pose == b.pose && a.velocities.vx == b.velocities.vx &&
         a.velocities.vy == b.velocities.vy && a.velocities.va == b.velocities.va;
}
}  // namespace RTC

namespace samples {

template <class Seq>
bool sameSequence(const Seq& a, const Seq& b) {
  // Checked first, so that the loop never indexes b past its end; two empty sequences are equal.
  if (a.length() != b.length()) return false;
  for (CORBA::ULong i = 0; i < a.length(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

// Leaves data to the callers, since it is a single struct in one record type and a sequence in the
// others.
template <class T>
bool sameTimedRecord(const T& a, const T& b) {
  return a.tm == b.tm && sameSequence(a.id, b.id) && sameSequence(a.error, b.error);
}

inline RTC::TimedString timedString(CORBA::ULong sec, const char* text) {
  RTC::TimedString s;
  s.tm.sec = sec;
  // Keeps the two time fields distinct: sec 3 gives nsec 21.
  s.tm.nsec = sec * 7u;
  s.data = text;
  return s;
}

// Seed 2 with n 4 gives ids 2, 3, 4, 5 and errors -0.5, -0.75, -1, -1.25.
inline void fillIdAndError(CORBA::ULong n, CORBA::Long seed, VEQ::TimedPose2D& r) {
  r.id.length(n);
  r.error.length(n);
  for (CORBA::ULong i = 0; i < n; ++i) {
    r.id[i] = seed + static_cast<CORBA::Long>(i);
    r.error[i] = -0.25 * (seed + i);
  }
}

inline VEQ::TimedPose2D pose(CORBA::ULong sec, double x, CORBA::ULong extras = 0) {
  VEQ::TimedPose2D p;
  p.tm.sec = sec;
  // The largest nanosecond count below a full second.
  p.tm.nsec = 999999999u;
  p.data.position.x = x;
  p.data.position.y = -x / 3.0;
  p.data.heading = 0.1 * x;
  fillIdAndError(extras, static_cast<CORBA::Long>(sec), p);
  return p;
}

// n and extras are independent, so data can be empty while id and error are not, and the other way
// round.
inline VEQ::TimedPose2DSeq poseSeq(CORBA::ULong sec, CORBA::ULong n, CORBA::ULong extras = 0) {
  VEQ::TimedPose2DSeq s;
  s.tm.sec = sec;
  s.tm.nsec = 1;
  s.data.length(n);
  // Only the pose itself is taken; the time stamp of the temporary record is dropped.
  for (CORBA::ULong i = 0; i < n; ++i) s.data[i] = pose(sec, i + 0.5).data;
  s.id.length(extras);
  s.error.length(extras);
  for (CORBA::ULong i = 0; i < extras; ++i) {
    s.id[i] = -static_cast<CORBA::Long>(i);
    // Starts at 1e300 and shrinks, 5e299 next, to cover very large doubles.
    s.error[i] = 1e300 / (i + 1);
  }
  return s;
}

// id and error stay empty here. Element 2 has x 3, vx 2, vy -2 and va 0.002.
inline VEQ::TimedPoseVel2DSeq poseVelSeq(CORBA::ULong sec, CORBA::ULong n) {
  VEQ::TimedPoseVel2DSeq s;
  s.tm.sec = sec;
  s.tm.nsec = 3;
  s.data.length(n);
  for (CORBA::ULong i = 0; i < n; ++i) {
    s.data[i].pose = pose(sec, i * 1.5).data;
    s.data[i].velocities.vx = i;
    s.data[i].velocities.vy = -1.0 * i;
    s.data[i].velocities.va = 0.001 * i;
  }
  return s;
}

// Declared in samples; the using-declaration in VEQ below lets lookup find these three from other
// namespaces.
inline bool operator==(const VEQ::TimedPose2D& a, const VEQ::TimedPose2D& b) {
  return sameTimedRecord(a, b) && a.data == b.data;
}
inline bool operator==(const VEQ::TimedPose2DSeq& a, const VEQ::TimedPose2DSeq& b) {
  return sameTimedRecord(a, b) && sameSequence(a.data, b.data);
}
inline bool operator==(const VEQ::TimedPoseVel2DSeq& a, const VEQ::TimedPoseVel2DSeq& b) {
  return sameTimedRecord(a, b) && sameSequence(a.data, b.data);
}

}  // namespace samples

namespace VEQ {
using samples::operator==;
}

#endif  // TESTS_MIDDLEWARE_PORTS_SAMPLES_H
