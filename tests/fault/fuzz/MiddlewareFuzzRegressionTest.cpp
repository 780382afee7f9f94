// The connector-profile, configuration-set, configuration-text and
// data-port sample fuzz entry points over their seeds, hand-made hostile inputs at and beyond
// every bound, and deterministic batches of arbitrary bytes, in the ordinary
// build (no libFuzzer needed).
#include <gtest/gtest.h>

#include <random>

#include "ConfigTextFuzzInput.h"
#include "FuzzOrb.h"
#include "PropertiesFuzzInput.h"
#include "SampleFuzzInput.h"
#include "Violations.h"
#include "support/CaseName.h"
#include "support/DottedKey.h"

namespace itinerix {
namespace fuzz {
namespace {

using itinerix::test::operator<<;

// GoogleTest runs SetUp before the first test and TearDown after the last, so one ORB serves the
// whole run. The libFuzzer program calls startFuzzOrb in LLVMFuzzerInitialize instead.
class FuzzOrbEnvironment : public testing::Environment {
 public:
  void SetUp() override { startFuzzOrb(); }
  void TearDown() override { stopFuzzOrb(); }
};

// The pointer exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest owns the environment from then on, so it must not be deleted here.
testing::Environment* const g_orbEnvironment =
    testing::AddGlobalTestEnvironment(new FuzzOrbEnvironment);

// A plain function pointer takes the captureless lambdas below and puts off building an input
// until its own test runs.
struct HostileInput {
  const char* name;
  std::vector<std::uint8_t> (*bytes)();
};

// Lets a case spell its entry as one brace list in field order: name, parts, value, valueBytes,
// stringValue, atTheValueBound, pastTheValueBound. Thus {"v", 0, "", 0, true, false, true} sets
// pastTheValueBound.
std::vector<ListEntry> one(ListEntry entry) { return {std::move(entry)}; }

// Each at the bound and one past it; the entry point checks that exactly
// the second is refused and that a refusal changes nothing.
const HostileInput kHostileLists[] = {
    {"KeyOfSixtyFourParts",
     [] {
       // With parts above 0 the name is ignored and a dotted key is encoded. The entry point
       // compares with the RTC::detail limits, not with this 64, so the numbers in this table have
       // to move when a limit does.
       return propertiesInput(false, 2, one({"", 64, "x"}));
     }},
    {"KeyOfSixtyFiveParts",
     [] {
       return propertiesInput(false, 2, one({"", 65, "x"}));
     }},
    {"KeyOfThirtyThousandParts",
     [] {
       return propertiesInput(false, 2, one({"", 30000, "x"}));
     }},
    {"TenThousandEntries",
     [] {
       // The entry itself plus 9999 copies make 10000. Each copy costs two octets of the reader's
       // budget, one for "p" and one for "1", so the copying is not cut short.
       return propertiesInput(false, 2, one({"p", 0, "1"}), 9999);
     }},
    {"TenThousandAndOneEntries",
     [] {
       return propertiesInput(false, 2, one({"p", 0, "1"}), 10000);
     }},
    {"ValueOfOneMebibyte",
     [] {
       return propertiesInput(false, 2, one({"v", 0, "", 0, true, true}));
     }},
    {"ValueOfOneMebibyteAndOne",
     [] {
       return propertiesInput(false, 2, one({"v", 0, "", 0, true, false, true}));
     }},
    {"TwoHundredFiftySixPorts", [] { return propertiesInput(false, 256, {}); }},
    {"TwoHundredFiftySevenPorts", [] { return propertiesInput(false, 257, {}); }},
    {"NotAStringValue",
     [] {
       // Encoded as a CORBA long. A profile may carry one, so this list is to be accepted, while
       // the same entry in a configuration set would have to be refused.
       return propertiesInput(false, 2, one({"a.b", 0, "", 0, false}));
     }},
    {"PrefixKeysAndEmptyParts",
     [] {
       // "a" is both a leaf and the parent of "a.b", and "." consists of two empty parts. The
       // second "a" replaces the first, so "a" has to read back as the empty string.
       return propertiesInput(
           false, 2,
           {{"a", 0, "1"}, {"a.b", 0, "2"}, {"a..b", 0, "3"}, {".", 0, "4"}, {"a", 0, ""}});
     }},
    {"SetKeyOfSixtyFiveParts",
     [] {
       return propertiesInput(true, 0, one({"", 65, "x"}));
     }},
    {"SetOfTenThousand",
     [] {
       return propertiesInput(true, 0, one({"p", 0, "1"}), 9999);
     }},
    {"SetOfTenThousandAndOne",
     [] {
       return propertiesInput(true, 0, one({"p", 0, "1"}), 10000);
     }},
    {"SetValueOfOneMebibyteAndOne",
     [] {
       return propertiesInput(true, 0, one({"ConstB", 0, "", 0, true, false, true}));
     }},
    {"SetOfHostileNumbers",
     [] {
       // All four values are strings within the bounds, so the set has to be accepted whatever the
       // numbers parse to.
       return propertiesInput(true, 0,
                              {{"RobotVelocity", 0, "nan"},
                               {"RobotSafetyRadius", 0, "1e400"},
                               {"ConstB", 0, "-inf"},
                               {"Label", 0, ""}});
     }},
};

class HostileListTest : public testing::TestWithParam<HostileInput> {};

// No expected outcome is passed in: runPropertiesInput works out for itself whether the list must
// be refused and reports any mismatch as a violation.
TEST_P(HostileListTest, IsRefusedExactlyBeyondABoundAndReadsBackOtherwise) {
  const std::vector<std::uint8_t> input = GetParam().bytes();
  EXPECT_EQ(joinedLines(runPropertiesInput(input.data(), input.size())), "");
}

INSTANTIATE_TEST_SUITE_P(Lists, HostileListTest, testing::ValuesIn(kHostileLists),
                         itinerix::test::CaseName());

// Each key is distinct, so no line replaces another: a count of 2 gives "p0: 1" and "p1: 1", each
// ended by a newline.
std::string manyLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "p" + std::to_string(i) + ": 1\n";
  return text;
}

// Every override takes two arguments, so 10000 overrides make a vector of 20000 strings.
std::vector<std::string> manyOverrides(int count) {
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) {
    args.push_back("-o");
    args.push_back("p" + std::to_string(i) + ": 1");
  }
  return args;
}

struct HostileText {
  const char* name;
  std::vector<std::uint8_t> (*bytes)();
  bool refused;  // at a bound accepted, beyond it refused
};

const HostileText kHostileTexts[] = {
    {"DeepKeyLine", [] { return configTextInput("a: 1\n" + test::dottedKey(30000) + ": x\n"); },
     true},
    {"TenThousandLines", [] { return configTextInput(manyLines(10000)); }, false},
    {"TenThousandAndOneLines", [] { return configTextInput(manyLines(10001)); }, true},
    {"EscapedControlCharactersInADeepKey",
     [] { return configTextInput("\\n\\r\\t" + test::dottedKey(65) + ": 1\n"); }, true},
    {"ContinuationWithoutEnd", [] { return configTextInput("a: \\\n\\\n\\"); }, false},
    {"OverrideWithControlCharactersInADeepKey",
     [] {
       // These are a real line feed and carriage return, whereas the escaped case above holds
       // backslash and letter pairs.
       return commandLineInput({"-o", "\n\r" + test::dottedKey(65) + ": 1"});
     },
     true},
    {"TenThousandOverrides", [] { return commandLineInput(manyOverrides(10000)); }, false},
    {"TenThousandAndOneOverrides", [] { return commandLineInput(manyOverrides(10001)); }, true},
    {"OverrideWithEmptyKey",
     [] {
       // Refused for its blank key, not for its size.
       return commandLineInput({"-o", " : value"});
     },
     true},
};

class HostileTextTest : public testing::TestWithParam<HostileText> {};

// The outcome is compared with the table, and the violations are checked separately, so a wrong
// outcome does not hide them.
TEST_P(HostileTextTest, IsRefusedExactlyBeyondABoundInOneLineOrReadsBack) {
  const std::vector<std::uint8_t> input = GetParam().bytes();
  const ConfigTextRun run = runConfigTextInput(input.data(), input.size());
  EXPECT_EQ(run.refused, GetParam().refused);
  EXPECT_EQ(joinedLines(run.violations), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileTextTest, testing::ValuesIn(kHostileTexts),
                         itinerix::test::CaseName());

TEST(MiddlewareFuzzSeeds, EverySeedIsSound) {
  for (const NamedInput& seed : propertiesSeeds()) {
    SCOPED_TRACE(seed.name);
    EXPECT_EQ(joinedLines(runPropertiesInput(seed.bytes.data(), seed.bytes.size())), "");
  }
  for (const NamedInput& seed : configTextSeeds()) {
    SCOPED_TRACE(seed.name);
    EXPECT_EQ(joinedLines(runConfigTextInput(seed.bytes.data(), seed.bytes.size()).violations), "");
  }
}

// Fixed batches of arbitrary inputs, so that the ordinary and the sanitizer
// builds run every entry point on unstructured bytes too.
TEST(MiddlewareFuzzEntry, ArbitraryBytesBreakNoInvariant) {
  // One generator feeds the whole loop, so input n depends on every draw before it; an added or
  // removed draw changes all later inputs. The standard fixes the engine's sequence but not the
  // distributions' mapping, so another standard library may produce other bytes.
  std::mt19937 random(20261225);
  // Drawn as int because uniform_int_distribution is not specified for character-sized types.
  std::uniform_int_distribution<int> octet(0, 255);
  // Zero is included, so an entry point may be handed size 0 together with a null data pointer.
  std::uniform_int_distribution<std::size_t> length(0, 400);
  for (int n = 0; n < 400; ++n) {
    std::vector<std::uint8_t> input(length(random));
    for (std::uint8_t& b : input) b = static_cast<std::uint8_t>(octet(random));
    // All three entry points get the same bytes, and ASSERT ends the test at the first failure,
    // with n to identify the input.
    ASSERT_EQ(joinedLines(runPropertiesInput(input.data(), input.size())), "") << "input " << n;
    ASSERT_EQ(joinedLines(runConfigTextInput(input.data(), input.size()).violations), "")
        << "input " << n;
    ASSERT_EQ(joinedLines(runSampleInput(input.data(), input.size()).violations), "")
        << "input " << n;
  }
}

}  // namespace
}  // namespace fuzz
}  // namespace itinerix
