// Sound values of the data-port sample types the sample target decodes, and
// exact comparisons of them: doubles and floats bit for bit (NaN payloads
// and signed zeros included), strings and wide strings up to their
// terminating null.
#ifndef ITINERIX_TESTS_FAULT_FUZZ_SAMPLEVALUES_H
#define ITINERIX_TESTS_FAULT_FUZZ_SAMPLEVALUES_H

#include <omniORB4/CORBA.h>

#include "BasicDataType.hh"
#include "VEQ.hh"

namespace itinerix {
namespace fuzz {

// A value of n elements (characters for a string, and as many ids and
// errors for the planner's records); its numbers and text follow from n and
// the position, so that values of different n differ.
void fillSample(RTC::TimedDoubleSeq& value, CORBA::ULong n);
void fillSample(RTC::TimedFloatSeq& value, CORBA::ULong n);
void fillSample(RTC::TimedShortSeq& value, CORBA::ULong n);
void fillSample(RTC::TimedLongSeq& value, CORBA::ULong n);
void fillSample(RTC::TimedOctetSeq& value, CORBA::ULong n);
void fillSample(RTC::TimedString& value, CORBA::ULong n);
void fillSample(RTC::TimedStringSeq& value, CORBA::ULong n);
void fillSample(RTC::TimedWString& value, CORBA::ULong n);
void fillSample(RTC::TimedWCharSeq& value, CORBA::ULong n);
void fillSample(RTC::TimedWStringSeq& value, CORBA::ULong n);
void fillSample(VEQ::TimedPose2D& value, CORBA::ULong n);
void fillSample(VEQ::TimedPose2DSeq& value, CORBA::ULong n);
void fillSample(VEQ::TimedPoseVel2DSeq& value, CORBA::ULong n);

bool sameSample(const RTC::TimedDoubleSeq& a, const RTC::TimedDoubleSeq& b);
bool sameSample(const RTC::TimedFloatSeq& a, const RTC::TimedFloatSeq& b);
bool sameSample(const RTC::TimedShortSeq& a, const RTC::TimedShortSeq& b);
bool sameSample(const RTC::TimedLongSeq& a, const RTC::TimedLongSeq& b);
bool sameSample(const RTC::TimedOctetSeq& a, const RTC::TimedOctetSeq& b);
bool sameSample(const RTC::TimedString& a, const RTC::TimedString& b);
bool sameSample(const RTC::TimedStringSeq& a, const RTC::TimedStringSeq& b);
bool sameSample(const RTC::TimedWString& a, const RTC::TimedWString& b);
bool sameSample(const RTC::TimedWCharSeq& a, const RTC::TimedWCharSeq& b);
bool sameSample(const RTC::TimedWStringSeq& a, const RTC::TimedWStringSeq& b);
bool sameSample(const VEQ::TimedPose2D& a, const VEQ::TimedPose2D& b);
bool sameSample(const VEQ::TimedPose2DSeq& a, const VEQ::TimedPose2DSeq& b);
bool sameSample(const VEQ::TimedPoseVel2DSeq& a, const VEQ::TimedPoseVel2DSeq& b);

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_SAMPLEVALUES_H
