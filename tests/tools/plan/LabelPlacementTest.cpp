/*
 * Pins down how far a label box stays from the drawn path and which candidate box is chosen.
 * Clearance is a distance in pixels, zero on contact and infinite without segments; the choice
 * builds on the same distances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LabelPlacement.h"

namespace itinerix {
namespace {

const LabelBox kBox{10, 10, 4, 2};  // spans x 6..14, y 8..12

TEST(LabelPlacementTest, ClearanceIsTheGapToTheNearestSegment) {
  EXPECT_EQ(clearance(kBox, {PixelSegment{0, 15, 20, 15}}), 3.0);  // below, parallel
  EXPECT_EQ(clearance(kBox, {PixelSegment{17, 0, 17, 20}}), 3.0);  // beside, upright
  // The box corner (14, 12) is 3 away from the segment's end in x and in y.
  EXPECT_EQ(clearance(kBox, {PixelSegment{17, 15, 30, 30}}), std::hypot(3.0, 3.0));  // off a corner
  EXPECT_EQ(clearance(kBox, {PixelSegment{0, 10, 20, 10}, PixelSegment{0, 30, 20, 30}}), 0.0);
  EXPECT_EQ(clearance(kBox, {PixelSegment{0, 0, 20, 20}}), 0.0);  // diagonally through
  EXPECT_EQ(clearance(kBox, {PixelSegment{9, 9, 11, 11}}), 0.0);  // wholly inside
  EXPECT_TRUE(std::isinf(clearance(kBox, {})));
}

TEST(LabelPlacementTest, PicksTheFirstClearCandidateElseTheRoomiest) {
  const std::vector<PixelSegment> path = {PixelSegment{0, 10, 100, 10}};
  // With a half height of 2 the gaps to y = 10 are 0, 1, 8 and 28. A demand of 4 is first met by
  // index 2; a demand of 100 by none, so the widest gap, index 3, wins. A lone candidate is
  // returned even when it touches the path.
  const std::vector<LabelBox> onIt = {LabelBox{50, 10, 5, 2}, LabelBox{50, 13, 5, 2},
                                      LabelBox{50, 20, 5, 2}, LabelBox{50, 40, 5, 2}};
  EXPECT_EQ(pickLabelBox(onIt, path, 4), 2U);
  EXPECT_EQ(pickLabelBox(onIt, path, 100), 3U);
  EXPECT_EQ(pickLabelBox({LabelBox{50, 10, 5, 2}}, path, 4), 0U);
}

}  // namespace
}  // namespace itinerix
