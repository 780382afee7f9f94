/*
 * Prints received samples as text or as JSON lines. Each writeSample overload switches on the
 * format: text goes straight to the stream, while JSON is first built as a string by the small
 * helpers and then wrapped by jsonLine with the port and time. Coordinates and velocities in JSON
 * go through number, whereas text uses the stream's own formatting. Each sample ends with a flush,
 * so a reader on a pipe sees it without delay.
 */
#include "SampleFormat.h"

#include <cstdio>

#include "MapFile.h"

namespace rtctl {
namespace {

std::string number(double value) { return itinerix::formatMapNumber(value); }

std::string jsonTime(const RTC::Time& tm) {
  return "{\"sec\": " + std::to_string(tm.sec) + ", \"nsec\": " + std::to_string(tm.nsec) + "}";
}

std::string jsonPose(const RTC::Pose2D& pose) {
  return "{\"x\": " + number(pose.position.x) + ", \"y\": " + number(pose.position.y) +
         ", \"heading\": " + number(pose.heading) + "}";
}

std::string jsonPoseVel(const RTC::PoseVel2D& pose) {
  return "{\"x\": " + number(pose.pose.position.x) + ", \"y\": " + number(pose.pose.position.y) +
         ", \"heading\": " + number(pose.pose.heading) + ", \"vx\": " + number(pose.velocities.vx) +
         ", \"vy\": " + number(pose.velocities.vy) + ", \"va\": " + number(pose.velocities.va) +
         "}";
}

// data must already be JSON, since it is inserted as it stands; the port name is quoted here.
void jsonLine(std::ostream& os, const std::string& port, const RTC::Time& tm,
              const std::string& data) {
  os << "{\"port\": " << jsonString(port) << ", \"tm\": " << jsonTime(tm) << ", \"data\": " << data
     << "}" << std::endl;
}

// Puts ", " between items only: two give "[a, b]" and an empty sequence gives "[]". The formatter
// is a parameter, so poses with and without velocities share this code.
template <typename Sequence, typename Format>
std::string jsonList(const Sequence& items, Format format) {
  std::string text = "[";
  for (CORBA::ULong i = 0; i < items.length(); ++i) text += (i == 0 ? "" : ", ") + format(items[i]);
  return text + "]";
}

void textPose(std::ostream& os, const RTC::Pose2D& pose) {
  os << "( " << pose.position.x << ", " << pose.position.y << " ) heading " << pose.heading;
}

}  // namespace

std::string jsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x",
                    static_cast<unsigned>(static_cast<unsigned char>(c)));
      quoted += escaped;
    } else {
      // Bytes from 0x80 up arrive here unchanged, which keeps UTF-8 intact. Without the unsigned
      // cast in the test above they could count as negative and be escaped.
      quoted += c;
    }
  }
  return quoted + "\"";
}

void writeSample(std::ostream& os, SampleFormat format, const std::string& port,
                 const RTC::TimedString& sample) {
  switch (format) {
    case SampleFormat::Text:
      os << port << ": " << sample.data.in() << std::endl;
      return;
    case SampleFormat::Json:
      jsonLine(os, port, sample.tm, jsonString(sample.data.in()));
      return;
  }
}

void writeSample(std::ostream& os, SampleFormat format, const std::string& port,
                 const VEQ::TimedPose2D& sample) {
  switch (format) {
    case SampleFormat::Text:
      os << port << ": ";
      textPose(os, sample.data);
      os << std::endl;
      return;
    case SampleFormat::Json:
      jsonLine(os, port, sample.tm, jsonPose(sample.data));
      return;
  }
}

void writeSample(std::ostream& os, SampleFormat format, const std::string& port,
                 const VEQ::TimedPose2DSeq& sample) {
  switch (format) {
    case SampleFormat::Text:
      // The count heads the block, so an empty sequence still prints a line, "0 poses". The pose
      // lines end in a plain newline and one flush follows them all.
      os << port << ": " << sample.data.length() << " poses\n";
      for (CORBA::ULong i = 0; i < sample.data.length(); ++i) {
        os << "  ";
        textPose(os, sample.data[i]);
        os << "\n";
      }
      os << std::flush;
      return;
    case SampleFormat::Json:
      jsonLine(os, port, sample.tm, jsonList(sample.data, jsonPose));
      return;
  }
}

void writeSample(std::ostream& os, SampleFormat format, const std::string& port,
                 const VEQ::TimedPoseVel2DSeq& sample) {
  switch (format) {
    case SampleFormat::Text:
      os << port << ": " << sample.data.length() << " poses\n";
      for (CORBA::ULong i = 0; i < sample.data.length(); ++i) {
        const RTC::PoseVel2D& pose = sample.data[i];
        os << "  ( " << pose.pose.position.x << ", " << pose.pose.position.y << " ) heading "
           << pose.pose.heading << " velocity ( " << pose.velocities.vx << ", "
           << pose.velocities.vy << ", " << pose.velocities.va << " )\n";
      }
      os << std::flush;
      return;
    case SampleFormat::Json:
      jsonLine(os, port, sample.tm, jsonList(sample.data, jsonPoseVel));
      return;
  }
}

}  // namespace rtctl
