// The fuzz suite's hostile maps served to a running ItinerixComp over the
// wire: every cycle ends with a path and a status (never a crash, a hang or
// the ERROR state), and a planned path ends at the goal.
#include "Fixture.h"
#include "support/CaseName.h"

namespace itinerix::fault {
namespace {

using itinerix::test::operator<<;

struct ServedCase {
  const char* name;  // the hostile map served
  double sx, sy, gx, gy;
  const char* status;
};

class HostileMapServed : public ComponentFault, public testing::WithParamInterface<ServedCase> {};

TEST_P(HostileMapServed, EndsTheCycleWithAPathAndAStatus) {
  const ServedCase& c = GetParam();
  start("serve", {}, c.name);
  activate();
  ASSERT_TRUE(m_peer->sendStart(startSample(c.sx, c.sy)));
  ASSERT_TRUE(m_peer->sendGoal(goalSample(c.gx, c.gy, 0.5)));
  ASSERT_TRUE(m_peer->waitForMessages(1, Seconds(30))) << m_itinerix->process().error();
  EXPECT_EQ(m_peer->messages().back(), c.status);
  ASSERT_EQ(m_peer->paths().size(), 1u);
  const VEQ::TimedPoseVel2DSeq& path = m_peer->paths().back();
  if (std::string(c.status) == "Itinerix:SUCCESS") {
    ASSERT_GT(path.data.length(), 0u);
    const RTC::PoseVel2D& last = path.data[path.data.length() - 1];
    EXPECT_EQ(last.pose.position.x, c.gx);
    EXPECT_EQ(last.pose.position.y, c.gy);
    EXPECT_EQ(last.pose.heading, 0.5);
  } else {
    EXPECT_EQ(path.data.length(), 0u);
  }
  EXPECT_EQ(m_itinerix->state(), RTC::ACTIVE_STATE);
  EXPECT_TRUE(m_itinerix->process().running());
}

INSTANTIATE_TEST_SUITE_P(
    Maps, HostileMapServed,
    testing::Values(ServedCase{"HundredThousandCornerConvexArea", 5, 5, 15, 5, "Itinerix:SUCCESS"},
                    ServedCase{"HundredThousandCornerStar", 5, 5, 15, 5, "Itinerix:FAILED"},
                    ServedCase{"NaNAndInfiniteCorners", 5, 5, 25, 5, "Itinerix:SUCCESS"},
                    ServedCase{"SelfLinksAndUnknownIds", 15, 5, 25, 5, "Itinerix:FAILED"},
                    ServedCase{"ExtremeAndDuplicateIds", 25, 5, 5, 5, "Itinerix:FAILED"},
                    ServedCase{"HundredThousandLinks", 5, 5, 15, 5, "Itinerix:SUCCESS"},
                    ServedCase{"EmptyReply", 0, 0, 0, 0, "Itinerix:FAILED"}),
    itinerix::test::CaseName());

}  // namespace
}  // namespace itinerix::fault
