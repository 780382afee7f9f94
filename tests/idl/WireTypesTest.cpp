// The generated wire types must carry the names and repository ids that the
// peers expect: they are compared by tools and travel inside type codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VEQ.hh"
#include "ZUV.hh"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

// The type is a borrowed pointer to one of the generated _tc_ constants, so a row must not release
// it. The order of members matters, because they are compared by index.
struct StructCase {
  const char* name;
  CORBA::TypeCode_ptr type;
  const char* repositoryId;
  std::vector<std::string> members;
};

class WireStructTest : public ::testing::TestWithParam<StructCase> {};

TEST_P(WireStructTest, TypeCodeHasNameIdAndMembersInOrder) {
  const StructCase& c = GetParam();
  EXPECT_EQ(c.type->kind(), CORBA::tk_struct);
  EXPECT_STREQ(c.type->name(), c.name);
  EXPECT_STREQ(c.type->id(), c.repositoryId);
  // Has to be an assertion: the loop below indexes c.members by the type code's count and would
  // run past its end if the counts differed.
  ASSERT_EQ(c.type->member_count(), c.members.size());
  for (CORBA::ULong i = 0; i < c.type->member_count(); ++i) {
    EXPECT_EQ(c.type->member_name(i), c.members[i]) << "member " << i;
  }
}

// Shared by the four VEQ rows. The rows compare names alone, so a changed type of data would pass
// here.
const std::vector<std::string> kTimedRecord{"tm", "id", "data", "error"};

// Names are compared letter by letter, so a member such as boder has to keep exactly this spelling
// in the IDL; another spelling would change the type code. The ids also pin the module and the
// version, and these have no prefix before the module name.
INSTANTIATE_TEST_SUITE_P(
    Types, WireStructTest,
    ::testing::Values(
        StructCase{"TimedVelocity2D", VEQ::_tc_TimedVelocity2D, "IDL:VEQ/TimedVelocity2D:1.0",
                   kTimedRecord},
        StructCase{"TimedPose2D", VEQ::_tc_TimedPose2D, "IDL:VEQ/TimedPose2D:1.0", kTimedRecord},
        StructCase{"TimedPoseVel2DSeq", VEQ::_tc_TimedPoseVel2DSeq, "IDL:VEQ/TimedPoseVel2DSeq:1.0",
                   kTimedRecord},
        StructCase{"TimedPose2DSeq", VEQ::_tc_TimedPose2DSeq, "IDL:VEQ/TimedPose2DSeq:1.0",
                   kTimedRecord},
        StructCase{"BorderLine", ZUV::_tc_BorderLine, "IDL:ZUV/BorderLine:1.0", {"p1", "p2"}},
        StructCase{"AreaLink", ZUV::_tc_AreaLink, "IDL:ZUV/AreaLink:1.0", {"id", "boder"}},
        StructCase{"AreaInfo",
                   ZUV::_tc_AreaInfo,
                   "IDL:ZUV/AreaInfo:1.0",
                   {"id", "population", "links", "vertexes"}},
        StructCase{
            "TimedAreaInfo", ZUV::_tc_TimedAreaInfo, "IDL:ZUV/TimedAreaInfo:1.0", {"tm", "data"}},
        StructCase{"TimedPersonsGlobalPosition",
                   ZUV::_tc_TimedPersonsGlobalPosition,
                   "IDL:ZUV/TimedPersonsGlobalPosition:1.0",
                   {"tm", "data"}},
        StructCase{"Time", RTC::_tc_Time, "IDL:RTC/Time:1.0", {"sec", "nsec"}},
        StructCase{"Point2D", RTC::_tc_Point2D, "IDL:RTC/Point2D:1.0", {"x", "y"}},
        StructCase{"Pose2D", RTC::_tc_Pose2D, "IDL:RTC/Pose2D:1.0", {"position", "heading"}},
        StructCase{"Velocity2D", RTC::_tc_Velocity2D, "IDL:RTC/Velocity2D:1.0", {"vx", "vy", "va"}},
        StructCase{
            "PoseVel2D", RTC::_tc_PoseVel2D, "IDL:RTC/PoseVel2D:1.0", {"pose", "velocities"}},
        StructCase{"TimedString", RTC::_tc_TimedString, "IDL:RTC/TimedString:1.0", {"tm", "data"}}),
    itinerix::test::CaseName());

// Index 2 is the third member: data in the timed record and links in AreaInfo. A typedef in
// between would show as tk_alias instead of tk_sequence, and a length of 0 is how a type code says
// that a sequence has no bound. member_type() hands over a reference, which the _var releases.
TEST(WireTypes, SequenceMembersAreInlineUnboundedSequences) {
  CORBA::TypeCode_var data = VEQ::_tc_TimedPose2DSeq->member_type(2);
  EXPECT_EQ(data->kind(), CORBA::tk_sequence);
  EXPECT_EQ(data->length(), 0u);
  CORBA::TypeCode_var links = ZUV::_tc_AreaInfo->member_type(2);
  EXPECT_EQ(links->kind(), CORBA::tk_sequence);
  EXPECT_EQ(links->length(), 0u);
}

// The name carries no module, so it is not "VEQ::TimedPoseVel2DSeq". Inserting by reference copies
// the value, so the temporary may end with the statement.
TEST(WireTypes, AnyInsertionNamesTheSimpleTypeName) {
  CORBA::Any any;
  any <<= VEQ::TimedPoseVel2DSeq();
  CORBA::TypeCode_var tc = any.type();
  EXPECT_STREQ(tc->name(), "TimedPoseVel2DSeq");
}

// Interfaces have type codes too; this id is what a client's narrow asks the servant about.
TEST(WireTypes, AreaInfoServiceHasItsRepositoryId) {
  EXPECT_STREQ(ZUV::_tc_AreaInfoService->id(), "IDL:ZUV/AreaInfoService:1.0");
}

}  // namespace
