// The fuzz entry point over its seed corpus, hand-made hostile maps, garbage
// reply bodies and a deterministic batch of arbitrary bytes, in the ordinary
// build (no libFuzzer needed).
#include <gtest/gtest.h>

#include <random>

#include "FuzzInput.h"
#include "HostileMaps.h"
#include "SeedCorpus.h"
#include "Violations.h"
#include "support/CaseName.h"

namespace itinerix {
namespace fuzz {

// HostileMap and GarbageBody print as their names: argument-dependent lookup
// finds the operator in their own namespace.
using itinerix::test::operator<<;

namespace {

FuzzOutcome run(const std::vector<std::uint8_t>& input) {
  return runFuzzInput(input.data(), input.size());
}

TEST(FuzzSeedCorpus, EverySeedDecodesAndPlansSoundly) {
  const std::vector<NamedInput> seeds = seedCorpus(SIZE_MAX);
  ASSERT_FALSE(seeds.empty());
  for (const NamedInput& seed : seeds) {
    SCOPED_TRACE(seed.name);
    const FuzzOutcome outcome = run(seed.bytes);
    EXPECT_TRUE(outcome.decoded) << outcome.rejection;
    EXPECT_EQ(joinedLines(outcome.report.violations), "");
  }
}

class HostileMapTest : public testing::TestWithParam<HostileMap> {};

TEST_P(HostileMapTest, PlansTheExpectedOutcomesWithSoundPaths) {
  const HostileMap& map = GetParam();
  const CycleReport report = runPlanningCycle(map.reply, map.params);
  EXPECT_EQ(report.statuses, map.expected);
  EXPECT_EQ(joinedLines(report.violations), "");
}

TEST_P(HostileMapTest, SurvivesTheWireInBothByteOrders) {
  const HostileMap& map = GetParam();
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const FuzzOutcome outcome = run(cdrInput(map.params, map.reply, bigEndian));
    ASSERT_TRUE(outcome.decoded) << outcome.rejection;
    EXPECT_EQ(outcome.report.statuses, map.expected);
    EXPECT_EQ(joinedLines(outcome.report.violations), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, HostileMapTest, testing::ValuesIn(hostileMaps()),
                         itinerix::test::CaseName());

class GarbageBodyTest : public testing::TestWithParam<GarbageBody> {};

// omniORB checks every claimed length against the octets left before it
// allocates, so a claim of billions fails here without the allocation.
TEST_P(GarbageBodyTest, IsRejectedAsMarshalErrorAndNeverPlanned) {
  const GarbageBody& garbage = GetParam();
  CycleParams params;
  params.queries = {rawQuery(5, 5, 25, 5)};
  const FuzzOutcome outcome = run(rawCdrInput(params, garbage.body, garbage.bigEndian));
  EXPECT_FALSE(outcome.decoded);
  EXPECT_EQ(outcome.rejection.rfind("MARSHAL", 0), 0u) << outcome.rejection;
  EXPECT_TRUE(outcome.report.statuses.empty());
}

INSTANTIATE_TEST_SUITE_P(Bodies, GarbageBodyTest, testing::ValuesIn(garbageBodies()),
                         itinerix::test::CaseName());

// A fixed batch of arbitrary inputs in both modes, so that the ordinary and
// the sanitizer builds run the entry point on unstructured bytes too.
TEST(FuzzEntry, ArbitraryBytesNeverBreakThePublishedPath) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> octet(0, 255);
  std::uniform_int_distribution<std::size_t> length(0, 600);
  for (int n = 0; n < 400; ++n) {
    std::vector<std::uint8_t> input(length(random));
    for (std::uint8_t& b : input) b = static_cast<std::uint8_t>(octet(random));
    const FuzzOutcome outcome = run(input);
    ASSERT_EQ(joinedLines(outcome.report.violations), "") << "input " << n;
  }
}

}  // namespace
}  // namespace fuzz
}  // namespace itinerix
