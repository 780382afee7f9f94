// How rtctl prints the samples it receives: one text block per sample, in
// the stream's default number formatting (the path lines read as
// itinerix-plan prints them), or one JSON object per line whose numbers read
// back bit for bit.
#ifndef ITINERIX_TOOLS_RTCTL_SAMPLEFORMAT_H
#define ITINERIX_TOOLS_RTCTL_SAMPLEFORMAT_H

#include <rtm/idl/BasicDataTypeStub.h>

#include <ostream>
#include <string>

#include "VEQ.hh"

namespace rtctl {

enum class SampleFormat { Text, Json };

void writeSample(std::ostream& os, SampleFormat format, const std::string& port,
                 const RTC::TimedString& sample);
void writeSample(std::ostream& os, SampleFormat format, const std::string& port,
                 const VEQ::TimedPose2D& sample);
void writeSample(std::ostream& os, SampleFormat format, const std::string& port,
                 const VEQ::TimedPose2DSeq& sample);
void writeSample(std::ostream& os, SampleFormat format, const std::string& port,
                 const VEQ::TimedPoseVel2DSeq& sample);

// A JSON string literal, quotes included.
std::string jsonString(const std::string& text);

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_SAMPLEFORMAT_H
