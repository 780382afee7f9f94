/*
 * Builds sample values from a count alone and compares two samples field by field. The fillSample
 * overloads set the time, then the elements, through helpers shared by records of like shape, and
 * the sameSample overloads descend through the overloads of same to numbers, text and poses. No
 * state is kept, so the same n gives the same value in every run. A field added to a record must
 * be handled in both halves, or the comparison would pass over it.
 */
#include "SampleValues.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <type_traits>

namespace itinerix {
namespace fuzz {
namespace {

// With ==, a NaN would differ from itself and 0.0 would equal -0.0, so a faithful copy of the
// first would fail and a lost sign in the second would pass.
template <class F>
bool sameBits(F a, F b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
bool same(double a, double b) { return sameBits(a, b); }
bool same(float a, float b) { return sameBits(a, b); }
// Restricted to integral types, wide characters included, so that pointers and records go to their
// own overloads and floating-point numbers to the bitwise ones.
template <class N, std::enable_if_t<std::is_integral_v<N>, int> = 0>
bool same(N a, N b) {
  return a == b;
}
// Both pointers must be non-null. The comparison ends at the first null, so text after an inner
// null plays no part: "ab", null, "c" equals "ab", null, "d".
bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
bool same(const CORBA::WChar* a, const CORBA::WChar* b) { return std::wcscmp(a, b) == 0; }
bool same(const RTC::Time& a, const RTC::Time& b) { return a.sec == b.sec && a.nsec == b.nsec; }
bool same(const RTC::Pose2D& a, const RTC::Pose2D& b) {
  return same(a.position.x, b.position.x) && same(a.position.y, b.position.y) &&
         same(a.heading, b.heading);
}
bool same(const RTC::PoseVel2D& a, const RTC::PoseVel2D& b) {
  return same(a.pose, b.pose) && same(a.velocities.vx, b.velocities.vx) &&
         same(a.velocities.vy, b.velocities.vy) && same(a.velocities.va, b.velocities.va);
}

template <class Seq>
bool sameElements(const Seq& a, const Seq& b) {
  // Checked first so that every index below is valid in both sequences. Two empty sequences are
  // equal.
  if (a.length() != b.length()) return false;
  for (CORBA::ULong i = 0; i < a.length(); ++i) {
    if (!same(a[i], b[i])) return false;
  }
  return true;
}

// Floating-point elements climb from -40 in steps of 0.75, so both signs occur: 53 gives -0.25 and
// 54 gives 0.5. For integers the product wraps in 32 bits and the cast keeps the low ones:
// position 1 gives the octet 177 and position 2 the octet 98. The multiplier is odd, so 256 octets
// in a row all differ.
template <class E>
E numberAt(CORBA::ULong i) {
  if constexpr (std::is_floating_point_v<E>) {
    return static_cast<E>(i) * static_cast<E>(0.75) - static_cast<E>(40);
  } else {
    // Spread over every bit pattern of the type.
    return static_cast<E>(i * 2654435761u);
  }
}

void fillTime(RTC::Time& tm, CORBA::ULong n) {
  tm.sec = n;
  // The remainder keeps the nanoseconds below one second. For n = 3 the time is 3 s and 21 ns.
  tm.nsec = n * 7u % 1000000000u;
}

template <class Seq>
void fillNumbers(Seq& seq, CORBA::ULong n) {
  using Element = std::remove_reference_t<decltype(seq[0])>;
  // The length is set before any element is written, since indexing is valid only below it. The
  // seq[0] above is not evaluated, so n = 0 is fine.
  seq.length(n);
  for (CORBA::ULong i = 0; i < n; ++i) seq[i] = numberAt<Element>(i);
}

// The letters run from a to z and start over, so a length of 28 ends in "ab". No null occurs
// inside, and c_str() therefore carries the full length.
std::string textOf(CORBA::ULong length) {
  std::string text(length, ' ');
  for (CORBA::ULong i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

// Letters only: every one a single unit in the wide code set.
std::wstring wideTextOf(CORBA::ULong length) {
  std::wstring text(length, L' ');
  for (CORBA::ULong i = 0; i < length; ++i) text[i] = static_cast<wchar_t>(L'a' + i % 26);
  return text;
}

// For i = 0 this gives x = -40, y = 13.33 and heading 0. Dividing by three yields fractions with
// no exact binary form, which use the low bits of the double too.
RTC::Pose2D poseAt(CORBA::ULong i) {
  RTC::Pose2D p;
  p.position.x = numberAt<double>(i);
  p.position.y = -numberAt<double>(i) / 3.0;
  p.heading = 0.001 * i;
  return p;
}

// The records of one Time and one sequence of numbers.
template <class T>
void fillTimedNumbers(T& value, CORBA::ULong n) {
  fillTime(value.tm, n);
  fillNumbers(value.data, n);
}

template <class T>
bool sameTimedElements(const T& a, const T& b) {
  return same(a.tm, b.tm) && sameElements(a.data, b.data);
}

// The planner's records: a Time, ids, the data, errors.
template <class T>
void fillIdsAndErrors(T& value, CORBA::ULong n) {
  // Leaves data alone because its shape differs by record: one pose, a sequence of poses, or poses
  // with velocities. The caller has to fill it.
  fillTime(value.tm, n);
  fillNumbers(value.id, n);
  fillNumbers(value.error, n);
}

// Leaves out data, so each caller must join this with a comparison of its own.
template <class T>
bool sameIdsAndErrors(const T& a, const T& b) {
  return same(a.tm, b.tm) && sameElements(a.id, b.id) && sameElements(a.error, b.error);
}

}  // namespace

void fillSample(RTC::TimedDoubleSeq& value, CORBA::ULong n) { fillTimedNumbers(value, n); }
void fillSample(RTC::TimedFloatSeq& value, CORBA::ULong n) { fillTimedNumbers(value, n); }
void fillSample(RTC::TimedShortSeq& value, CORBA::ULong n) { fillTimedNumbers(value, n); }
void fillSample(RTC::TimedLongSeq& value, CORBA::ULong n) { fillTimedNumbers(value, n); }
void fillSample(RTC::TimedOctetSeq& value, CORBA::ULong n) { fillTimedNumbers(value, n); }
void fillSample(RTC::TimedString& value, CORBA::ULong n) {
  fillTime(value.tm, n);
  // Assigning a const char* copies the text, so the temporary string may end with the statement.
  value.data = textOf(n).c_str();
}
void fillSample(RTC::TimedStringSeq& value, CORBA::ULong n) {
  fillTime(value.tm, n);
  value.data.length(n);
  // Lengths cycle from 0 to 16, so empty strings turn up at positions 0, 17, 34 and so on.
  for (CORBA::ULong i = 0; i < n; ++i) value.data[i] = textOf(i % 17).c_str();
}
void fillSample(RTC::TimedWString& value, CORBA::ULong n) {
  fillTime(value.tm, n);
  // Assigning a non-const pointer hands over ownership: the member frees the duplicate later, so
  // it must not be freed here.
  value.data = CORBA::wstring_dup(wideTextOf(n).c_str());
}
void fillSample(RTC::TimedWCharSeq& value, CORBA::ULong n) {
  fillTime(value.tm, n);
  const std::wstring text = wideTextOf(n);
  value.data.length(n);
  for (CORBA::ULong i = 0; i < n; ++i) value.data[i] = text[i];
}
void fillSample(RTC::TimedWStringSeq& value, CORBA::ULong n) {
  fillTime(value.tm, n);
  value.data.length(n);
  for (CORBA::ULong i = 0; i < n; ++i)
    value.data[i] = CORBA::wstring_dup(wideTextOf(i % 17).c_str());
}
// The record holds a single pose, so n sets the number of ids and errors and picks which pose is
// stored. Even n = 0 has one.
void fillSample(VEQ::TimedPose2D& value, CORBA::ULong n) {
  fillIdsAndErrors(value, n);
  value.data = poseAt(n);
}
void fillSample(VEQ::TimedPose2DSeq& value, CORBA::ULong n) {
  fillIdsAndErrors(value, n);
  value.data.length(n);
  for (CORBA::ULong i = 0; i < n; ++i) value.data[i] = poseAt(i);
}
void fillSample(VEQ::TimedPoseVel2DSeq& value, CORBA::ULong n) {
  fillIdsAndErrors(value, n);
  value.data.length(n);
  for (CORBA::ULong i = 0; i < n; ++i) {
    value.data[i].pose = poseAt(i);
    // Shifted by one and two positions so that the components differ from the pose and from each
    // other: i = 0 gives x = -40, vx = -39.25 and vy = 38.5, and a mix-up of fields would show.
    value.data[i].velocities.vx = numberAt<double>(i + 1);
    value.data[i].velocities.vy = -numberAt<double>(i + 2);
    value.data[i].velocities.va = 0.5 * i;
  }
}

bool sameSample(const RTC::TimedDoubleSeq& a, const RTC::TimedDoubleSeq& b) {
  return sameTimedElements(a, b);
}
bool sameSample(const RTC::TimedFloatSeq& a, const RTC::TimedFloatSeq& b) {
  return sameTimedElements(a, b);
}
bool sameSample(const RTC::TimedShortSeq& a, const RTC::TimedShortSeq& b) {
  return sameTimedElements(a, b);
}
bool sameSample(const RTC::TimedLongSeq& a, const RTC::TimedLongSeq& b) {
  return sameTimedElements(a, b);
}
bool sameSample(const RTC::TimedOctetSeq& a, const RTC::TimedOctetSeq& b) {
  return sameTimedElements(a, b);
}
bool sameSample(const RTC::TimedString& a, const RTC::TimedString& b) {
  return same(a.tm, b.tm) && same(a.data.in(), b.data.in());
}
bool sameSample(const RTC::TimedStringSeq& a, const RTC::TimedStringSeq& b) {
  return sameTimedElements(a, b);
}
bool sameSample(const RTC::TimedWString& a, const RTC::TimedWString& b) {
  return same(a.tm, b.tm) && same(a.data.in(), b.data.in());
}
bool sameSample(const RTC::TimedWCharSeq& a, const RTC::TimedWCharSeq& b) {
  return sameTimedElements(a, b);
}
bool sameSample(const RTC::TimedWStringSeq& a, const RTC::TimedWStringSeq& b) {
  return sameTimedElements(a, b);
}
bool sameSample(const VEQ::TimedPose2D& a, const VEQ::TimedPose2D& b) {
  return sameIdsAndErrors(a, b) && same(a.data, b.data);
}
bool sameSample(const VEQ::TimedPose2DSeq& a, const VEQ::TimedPose2DSeq& b) {
  return sameIdsAndErrors(a, b) && sameElements(a.data, b.data);
}
bool sameSample(const VEQ::TimedPoseVel2DSeq& a, const VEQ::TimedPoseVel2DSeq& b) {
  return sameIdsAndErrors(a, b) && sameElements(a.data, b.data);
}

}  // namespace fuzz
}  // namespace itinerix
