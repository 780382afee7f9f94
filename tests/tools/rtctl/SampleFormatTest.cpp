/*
 * Pins down, character for character, what writeSample prints for paths, goal lists and status
 * strings, and how jsonString escapes. Each case fills a CORBA sample by hand, passes it through
 * written(), which collects the stream in a string, and compares the whole output. Spacing, key
 * order, number formatting and the final newline are therefore all part of what is checked.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "SampleFormat.h"

namespace rtctl {
namespace {

VEQ::TimedPoseVel2DSeq twoPosePath() {
  VEQ::TimedPoseVel2DSeq path;
  path.tm.sec = 3;
  path.tm.nsec = 4;
  // A CORBA sequence has to be given its length before its elements are indexed.
  path.data.length(2);
  path.data[0].pose.position.x = 4;
  path.data[0].pose.position.y = 12;
  // Needs 17 significant digits: text rounds it to 1.07145, while JSON must print all of them.
  path.data[0].pose.heading = 1.0714496051147666;
  path.data[0].velocities.vx = 0.1;
  path.data[0].velocities.vy = -0.25;
  path.data[0].velocities.va = 0;
  path.data[1].pose.position.x = 44;
  path.data[1].pose.position.y = 12;
  // Negative zero checks that the sign survives, as -0 in text and -0.0 in JSON.
  path.data[1].pose.heading = -0.0;
  path.data[1].velocities.vx = 0;
  path.data[1].velocities.vy = 0;
  path.data[1].velocities.va = 0;
  return path;
}

template <typename Sample>
std::string written(SampleFormat format, const std::string& port, const Sample& sample) {
  std::ostringstream os;
  writeSample(os, format, port, sample);
  return os.str();
}

TEST(SampleFormat, PathTextReadsLikeTheOfflinePlanner) {
  EXPECT_EQ(written(SampleFormat::Text, "path", twoPosePath()),
            "path: 2 poses\n"
            "  ( 4, 12 ) heading 1.07145 velocity ( 0.1, -0.25, 0 )\n"
            "  ( 44, 12 ) heading -0 velocity ( 0, 0, 0 )\n");
}

TEST(SampleFormat, PathJsonKeepsEveryBit) {
  EXPECT_EQ(
      written(SampleFormat::Json, "path", twoPosePath()),
      "{\"port\": \"path\", \"tm\": {\"sec\": 3, \"nsec\": 4}, \"data\": ["
      "{\"x\": 4.0, \"y\": 12.0, \"heading\": 1.0714496051147666, \"vx\": 0.1, \"vy\": -0.25, "
      "\"va\": 0.0}, "
      "{\"x\": 44.0, \"y\": 12.0, \"heading\": -0.0, \"vx\": 0.0, \"vy\": 0.0, \"va\": 0.0}]}\n");
}

TEST(SampleFormat, EmptyPath) {
  VEQ::TimedPoseVel2DSeq empty;
  // Generated CORBA structs leave plain numbers uninitialised, so the stamp is set even for an
  // empty sample.
  empty.tm.sec = 0;
  empty.tm.nsec = 0;
  EXPECT_EQ(written(SampleFormat::Text, "path", empty), "path: 0 poses\n");
  EXPECT_EQ(written(SampleFormat::Json, "path", empty),
            "{\"port\": \"path\", \"tm\": {\"sec\": 0, \"nsec\": 0}, \"data\": []}\n");
}

TEST(SampleFormat, StatusText) {
  RTC::TimedString message;
  message.tm.sec = 1;
  message.tm.nsec = 2;
  // The string member takes ownership of the duplicate and frees it.
  message.data = CORBA::string_dup("Itinerix:SUCCESS");
  EXPECT_EQ(written(SampleFormat::Text, "message", message), "message: Itinerix:SUCCESS\n");
  EXPECT_EQ(written(SampleFormat::Json, "message", message),
            "{\"port\": \"message\", \"tm\": {\"sec\": 1, \"nsec\": 2}, \"data\": "
            "\"Itinerix:SUCCESS\"}\n");
}

TEST(SampleFormat, JsonStringsEscapeQuotesBackslashesAndControls) {
  EXPECT_EQ(jsonString("a\"b\\c\nd\x01"), "\"a\\\"b\\\\c\\u000ad\\u0001\"");
}

TEST(SampleFormat, GoalList) {
  VEQ::TimedPose2DSeq goals;
  goals.tm.sec = 0;
  goals.tm.nsec = 0;
  goals.data.length(2);
  goals.data[0].position.x = 1;
  goals.data[0].position.y = 2;
  goals.data[0].heading = 0.5;
  goals.data[1].position.x = 3;
  goals.data[1].position.y = 4;
  goals.data[1].heading = 0;
  // Goals carry no velocity, so neither format prints one.
  EXPECT_EQ(written(SampleFormat::Text, "goal", goals),
            "goal: 2 poses\n  ( 1, 2 ) heading 0.5\n  ( 3, 4 ) heading 0\n");
  EXPECT_EQ(written(SampleFormat::Json, "goal", goals),
            "{\"port\": \"goal\", \"tm\": {\"sec\": 0, \"nsec\": 0}, \"data\": [{\"x\": 1.0, "
            "\"y\": 2.0, \"heading\": "
            "0.5}, {\"x\": 3.0, \"y\": 4.0, \"heading\": 0.0}]}\n");
}

}  // namespace
}  // namespace rtctl
