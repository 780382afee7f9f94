/*
 * Tests the publishers that createPublisher makes and the reading of buffer.* settings. Samples go
 * in through write() and come out at a ScriptedTarget, which plays the receiver: it notes what it
 * was given and answers from a script. The queued kinds push outside the writing thread, so their
 * tests poll for the outcome and destroy the publisher before comparing the final list. Flush
 * pushes within write() and can be checked at once.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "PortTestSupport.h"
#include "coil/Properties.h"
#include "ports/BufferPolicy.h"
#include "ports/Publisher.h"
#include "rtm/SystemLogger.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

using RTC::DataPortStatus;
using RTC::ports::CdrBytes;
using RTC::ports::CdrSample;
using RTC::ports::createPublisher;

// Records the first octet of every sample pushed. The first push waits at
// a gate until opened, so that later writes pile up in the queue; answers
// are taken from a script, then PORT_OK.
class ScriptedTarget : public RTC::ports::PushTarget {
 public:
  // With gated set, pushes block until open() is called. An empty script means that every push is
  // answered PORT_OK.
  explicit ScriptedTarget(std::vector<DataPortStatus::Enum> script = {}, bool gated = false)
      : m_script(std::move(script)), m_gateOpen(!gated) {}

  DataPortStatus::Enum push(const CdrBytes& sample) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Entry is announced before the wait at the gate, so waitUntilEntered() can return while the
    // sample is still in flight and not yet in m_pushed. The wait gives up the mutex, which lets
    // open() and pushed() run meanwhile.
    m_entered = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_gateOpen; });
    // Recorded whatever the answer will be, so a retried sample shows up once per attempt. at()
    // throws on an empty payload, so samples need at least one octet.
    m_pushed.push_back(sample.at(0));
    if (m_next < m_script.size()) return m_script[m_next++];
    return DataPortStatus::PORT_OK;
  }

  void waitUntilEntered() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_entered; });
  }
  void open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gateOpen = true;
    m_changed.notify_all();
  }
  // Gives a copy taken under the lock. Widening to int lets the result be compared with the
  // expected lists and makes a failure print numbers instead of characters.
  std::vector<int> pushed() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<int>(m_pushed.begin(), m_pushed.end());
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<DataPortStatus::Enum> m_script;
  // Index of the next scripted answer; it stays at the script's size once the script is used up.
  std::size_t m_next = 0;
  bool m_gateOpen;
  bool m_entered = false;
  std::vector<unsigned char> m_pushed;
};

CdrSample sample(unsigned char id) { return std::make_shared<const CdrBytes>(CdrBytes{id}); }

coil::Properties conf(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  coil::Properties p;
  for (const auto& kv : pairs) p.setProperty(kv.first, kv.second);
  return p;
}

struct PolicyCase {
  const char* name;
  const char* policy;
  const char* skip;
  // Does not count the sample in flight, which has already left the queue.
  std::size_t queueLength;
  // The ids in the order pushed, beginning with sample 1, which is held at the gate.
  std::vector<int> expected;
};

class QueuedPolicyTest : public ::testing::TestWithParam<PolicyCase> {};

// Sample 1 is in flight while 2..6 are written; what follows it depends on
// the push policy and the queue length.
TEST_P(QueuedPolicyTest, SendsWhatThePolicySelects) {
  const PolicyCase& c = GetParam();
  auto target = std::make_shared<ScriptedTarget>(std::vector<DataPortStatus::Enum>{}, true);
  std::string problem;
  auto publisher = createPublisher(
      conf({{"subscription_type", "new"},
            {"publisher.push_policy", c.policy},
            {"publisher.skip_count", c.skip}}),
      target, [] {}, c.queueLength, problem);
  ASSERT_TRUE(publisher) << problem;
  EXPECT_EQ(publisher->write(sample(1)), DataPortStatus::PORT_OK);
  // Without this wait sample 1 could still be queued when the others arrive, and the "new" policy
  // might then drop it and send 6 alone.
  target->waitUntilEntered();
  for (unsigned char id = 2; id <= 6; ++id)
    EXPECT_EQ(publisher->write(sample(id)), DataPortStatus::PORT_OK);
  target->open();
  // Waits for at least the expected number; the exact comparison after the publisher is gone also
  // catches surplus samples.
  EXPECT_TRUE(porttest::eventually([&] { return target->pushed().size() >= c.expected.size(); }));
  publisher.reset();
  EXPECT_EQ(target->pushed(), c.expected);
}

// After sample 1, "new" sends just the latest, 6. A skip count of 1 sends 2, passes over 3, sends
// 4, passes over 5 and sends 6. A queue of length 2 has lost 2, 3 and 4 to newer samples by the
// time the gate opens, so "all" finds 5 and 6; the writes that pushed them out still return
// PORT_OK.
INSTANTIATE_TEST_SUITE_P(Publisher, QueuedPolicyTest,
                         ::testing::Values(PolicyCase{"New", "new", "0", 8, {1, 6}},
                                           PolicyCase{"All", "all", "0", 8, {1, 2, 3, 4, 5, 6}},
                                           PolicyCase{"Fifo", "fifo", "0", 8, {1, 2, 3, 4, 5, 6}},
                                           PolicyCase{"SkipOne", "skip", "1", 8, {1, 2, 4, 6}},
                                           PolicyCase{
                                               "AllOfAShortQueue", "all", "0", 2, {1, 5, 6}}),
                         itinerix::test::CaseName());

TEST(Publisher, FlushPushesInsideWriteAndReturnsTheAnswer) {
  auto target = std::make_shared<ScriptedTarget>(
      std::vector<DataPortStatus::Enum>{DataPortStatus::SEND_FULL, DataPortStatus::PORT_OK});
  std::string problem;
  auto publisher = createPublisher(
      conf({{"subscription_type", "Flush"}}), target, [] {}, 8, problem);
  ASSERT_TRUE(publisher);
  // The receiver's SEND_FULL goes straight back to the writer and sample 1 is not tried again,
  // hence {1, 2} below and not {1, 1, 2}.
  EXPECT_EQ(publisher->write(sample(1)), DataPortStatus::SEND_FULL);
  EXPECT_EQ(publisher->write(sample(2)), DataPortStatus::PORT_OK);
  EXPECT_EQ(target->pushed(), (std::vector<int>{1, 2}));
}

TEST(Publisher, QueuedKindsRetryASampleTheReceiverFoundFull) {
  // Two scripted refusals and then the default PORT_OK: a single write of 7 must lead to exactly
  // three pushes of it.
  auto target = std::make_shared<ScriptedTarget>(
      std::vector<DataPortStatus::Enum>{DataPortStatus::SEND_FULL, DataPortStatus::SEND_FULL});
  std::string problem;
  auto publisher = createPublisher(
      conf({{"subscription_type", "new"}}), target, [] {}, 8, problem);
  ASSERT_TRUE(publisher);
  publisher->write(sample(7));
  EXPECT_TRUE(porttest::eventually([&] { return target->pushed().size() == 3; }));
  publisher.reset();
  EXPECT_EQ(target->pushed(), (std::vector<int>{7, 7, 7}));
}

TEST(Publisher, ALostConnectionIsReportedOnceAndEndsThePushing) {
  auto target = std::make_shared<ScriptedTarget>(
      std::vector<DataPortStatus::Enum>{DataPortStatus::CONNECTION_LOST});
  std::string problem;
  // Atomic because the callback may run on the publisher's thread while the test polls the count.
  std::atomic<int> lost{0};
  auto publisher = createPublisher(
      conf({{"subscription_type", "periodic"}, {"publisher.push_rate", "1000"}}), target,
      [&] { ++lost; }, 8, problem);
  ASSERT_TRUE(publisher) << problem;
  publisher->write(sample(1));
  // The loss must have been reported before the next write, or sample 2 might still be accepted
  // into the queue.
  ASSERT_TRUE(porttest::eventually([&] { return lost == 1; }));
  EXPECT_EQ(publisher->write(sample(2)), DataPortStatus::CONNECTION_LOST);
  publisher.reset();
  // Checked after destruction, so that a second report made during shutdown would be counted too.
  // Sample 2 must not have reached the target either.
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(target->pushed(), (std::vector<int>{1}));
}

struct BadConfCase {
  const char* name;
  // A plain function pointer, which the captureless lambdas below convert to; the properties are
  // built when the test runs.
  coil::Properties (*conf)();
  const char* problem;
};

class BadPublisherConfTest : public ::testing::TestWithParam<BadConfCase> {};

TEST_P(BadPublisherConfTest, IsRefusedWithAReason) {
  std::string problem;
  auto publisher = createPublisher(
      GetParam().conf(), std::make_shared<ScriptedTarget>(), [] {}, 8, problem);
  EXPECT_FALSE(publisher);
  // The whole message is compared, so a change of wording in createPublisher has to be repeated in
  // the table below.
  EXPECT_EQ(problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Publisher, BadPublisherConfTest,
    ::testing::Values(
        BadConfCase{"UnknownKind",
                    [] {
                      return conf({{"subscription_type", "often"}});
                    },
                    "unknown subscription type \"often\" (flush, new and periodic exist)"},
        BadConfCase{"UnknownIoMode",
                    [] {
                      // io_mode is read as another key for the subscription type, so the refusal
                      // is worded the same and quotes the value given.
                      return conf({{"io_mode", "sometimes"}});
                    },
                    "unknown subscription type \"sometimes\" (flush, new and periodic exist)"},
        BadConfCase{
            "UnknownPushPolicy",
            [] {
              return conf({{"subscription_type", "new"}, {"publisher.push_policy", "most"}});
            },
            "unknown publisher.push_policy \"most\""},
        BadConfCase{"NegativeSkipCount",
                    [] {
                      return conf({{"subscription_type", "new"}, {"publisher.skip_count", "-1"}});
                    },
                    "publisher.skip_count \"-1\" is not a count"},
        BadConfCase{"PeriodicWithoutRate",
                    [] {
                      // A missing rate is quoted as an empty value, which tells it apart from the
                      // explicit zero in the next case.
                      return conf({{"subscription_type", "periodic"}});
                    },
                    "periodic needs a publisher.push_rate above 0 Hz, got \"\""},
        BadConfCase{"PeriodicAtZeroHertz",
                    [] {
                      // The rate is given here without the publisher. prefix. That the message
                      // quotes "0" shows that this short key is read as well.
                      return conf({{"subscription_type", "periodic"}, {"push_rate", "0"}});
                    },
                    "periodic needs a publisher.push_rate above 0 Hz, got \"0\""}),
    itinerix::test::CaseName());

// ---- buffer.* keys --------------------------------------------------------

TEST(BufferPolicy, ReadsEveryKeyOfTheBufferNode) {
  const RTC::Logger log("test");
  // "Do_Nothing" checks that policy names ignore case. Both timeouts have exact binary forms, so
  // comparing them with EXPECT_EQ is sound.
  const auto p = RTC::ports::bufferPolicyFrom(conf({{"buffer.length", "3"},
                                                    {"buffer.write.full_policy", "Do_Nothing"},
                                                    {"buffer.read.empty_policy", "block"},
                                                    {"buffer.write.timeout", "0.25"},
                                                    {"buffer.read.timeout", "2"}}),
                                              log);
  EXPECT_EQ(p.length, 3u);
  EXPECT_EQ(p.full, RTC::ports::FullPolicy::DoNothing);
  EXPECT_EQ(p.empty, RTC::ports::EmptyPolicy::Block);
  EXPECT_EQ(p.writeTimeout.count(), 0.25);
  EXPECT_EQ(p.readTimeout.count(), 2.0);
}

TEST(BufferPolicy, KeepsTheDefaultForAnUnusableValueAndSaysSo) {
  const RTC::Logger log("test");
  // Has to exist before bufferPolicyFrom runs, or the warnings would be missed. The logger made
  // one line earlier still writes to it, as the configuration is shared by all loggers.
  porttest::LogCapture capture;
  const auto p = RTC::ports::bufferPolicyFrom(conf({{"buffer.length", "0"},
                                                    {"buffer.write.full_policy", "explode"},
                                                    {"buffer.read.timeout", "soon"}}),
                                              log);
  const std::string text = capture.collected();
  // Each bad value falls back separately: length 0 to 8, "explode" to overwrite and "soon" to 1.0,
  // with one warning apiece that quotes the rejected text.
  EXPECT_EQ(p.length, 8u);
  EXPECT_EQ(p.full, RTC::ports::FullPolicy::Overwrite);
  EXPECT_EQ(p.readTimeout.count(), 1.0);
  EXPECT_NE(text.find("buffer.length \"0\" is unusable; keeping 8"), std::string::npos) << text;
  EXPECT_NE(text.find("buffer.write.full_policy \"explode\" is unusable; keeping overwrite"),
            std::string::npos);
  EXPECT_NE(text.find("buffer.read.timeout \"soon\" is unusable; keeping the default timeout"),
            std::string::npos);
}

}  // namespace
