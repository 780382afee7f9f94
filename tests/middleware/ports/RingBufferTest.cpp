/*
 * Pins down what a RingBuffer returns and keeps when it is full, empty or closed. Many of the
 * tests build a buffer from a policy, write a run of consecutive ints, drain it, and compare both
 * the write results and the values left. Others add threads: a reader waiting for a sample, a
 * writer released by close, and two writers competing for the slots.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ports/RingBuffer.h"

namespace {

using RTC::ports::BufferPolicy;
using RTC::ports::BufferResult;
using RTC::ports::EmptyPolicy;
using RTC::ports::FullPolicy;
using RTC::ports::RingBuffer;

// Both timeouts are 20 ms, so a test that expects a Timeout ends quickly; tests that depend on
// another thread raise the one they need.
BufferPolicy policy(std::size_t length, FullPolicy full, EmptyPolicy empty) {
  BufferPolicy p;
  p.length = length;
  p.full = full;
  p.empty = empty;
  p.writeTimeout = std::chrono::milliseconds(20);
  p.readTimeout = std::chrono::milliseconds(20);
  return p;
}

// Both ends are included: 1 to 5 makes five writes, and results[i] belongs to the value first + i.
// A refused write does not stop the run.
std::vector<BufferResult> writeAll(RingBuffer<int>& buffer, int first, int last) {
  std::vector<BufferResult> results;
  for (int v = first; v <= last; ++v) results.push_back(buffer.write(int(v)));
  return results;
}

// unread() is asked before each read because an empty Readback buffer goes on answering Ok with
// its last sample, which would keep the loop running forever.
std::vector<int> drain(RingBuffer<int>& buffer) {
  std::vector<int> values;
  int v = 0;
  while (buffer.unread() > 0 && buffer.read(v) == BufferResult::Ok) values.push_back(v);
  return values;
}

constexpr BufferResult kOk = BufferResult::Ok;

TEST(RingBuffer, DefaultsAreEightSlotsOverwriteAndReadback) {
  const BufferPolicy p;
  EXPECT_EQ(p.length, 8u);
  EXPECT_EQ(p.full, FullPolicy::Overwrite);
  EXPECT_EQ(p.empty, EmptyPolicy::Readback);
}

TEST(RingBuffer, OverwriteDropsTheOldestAndAcceptsEverySample) {
  RingBuffer<int> buffer(policy(3, FullPolicy::Overwrite, EmptyPolicy::DoNothing));
  EXPECT_EQ(writeAll(buffer, 1, 5), (std::vector<BufferResult>(5, kOk)));
  EXPECT_EQ(drain(buffer), (std::vector<int>{3, 4, 5}));
}

TEST(RingBuffer, DoNothingRefusesSamplesWhileFull) {
  RingBuffer<int> buffer(policy(3, FullPolicy::DoNothing, EmptyPolicy::DoNothing));
  EXPECT_EQ(writeAll(buffer, 1, 5),
            (std::vector<BufferResult>{kOk, kOk, kOk, BufferResult::Full, BufferResult::Full}));
  EXPECT_EQ(drain(buffer), (std::vector<int>{1, 2, 3}));
}

TEST(RingBuffer, BlockTimesOutWhileFullAndResumesWhenRead) {
  RingBuffer<int> buffer(policy(1, FullPolicy::Block, EmptyPolicy::DoNothing));
  // The single slot takes 1; the write of 2 gives up after its 20 ms, so 2 must not turn up in the
  // drain below.
  EXPECT_EQ(writeAll(buffer, 1, 2), (std::vector<BufferResult>{kOk, BufferResult::Timeout}));
  int v = 0;
  EXPECT_EQ(buffer.read(v), kOk);
  EXPECT_EQ(buffer.write(3), kOk);
  EXPECT_EQ(drain(buffer), (std::vector<int>{3}));
}

TEST(RingBuffer, ReadbackRepeatsTheLastSampleOnlyAfterOneWasRead) {
  RingBuffer<int> buffer(policy(4, FullPolicy::Overwrite, EmptyPolicy::Readback));
  int v = -1;
  EXPECT_EQ(buffer.read(v), BufferResult::Empty);
  EXPECT_EQ(v, -1);
  writeAll(buffer, 1, 2);
  EXPECT_EQ(drain(buffer), (std::vector<int>{1, 2}));
  EXPECT_EQ(buffer.read(v), kOk);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(buffer.unread(), 0u);
}

// Slots are recycled between writes, reads and the readback copy: each
// value must come out as it went in, whatever storage held it before.
TEST(RingBuffer, RecycledSlotsGiveEverySampleBackAsWritten) {
  RingBuffer<std::string> buffer(policy(2, FullPolicy::Overwrite, EmptyPolicy::Readback));
  std::string v;
  for (const char* text : {"a long first sample that needs its own storage", "b", "c"}) {
    ASSERT_EQ(buffer.write(std::string(text)), kOk);
    ASSERT_EQ(buffer.read(v), kOk);
    EXPECT_EQ(v, text);
  }
  buffer.write("d");
  buffer.write("e");
  buffer.write("f");  // overwrites "d"
  EXPECT_EQ(buffer.read(v), kOk);
  EXPECT_EQ(v, "e");
  EXPECT_EQ(buffer.read(v), kOk);
  EXPECT_EQ(v, "f");
  // Emptied first, so that "f" can only come from the readback and not from the previous read.
  v.clear();
  EXPECT_EQ(buffer.read(v), kOk);  // readback
  EXPECT_EQ(v, "f");
}

TEST(RingBuffer, DoNothingOnEmptyLeavesTheTargetAlone) {
  RingBuffer<int> buffer(policy(4, FullPolicy::Overwrite, EmptyPolicy::DoNothing));
  writeAll(buffer, 1, 1);
  drain(buffer);
  int v = -1;
  EXPECT_EQ(buffer.read(v), BufferResult::Empty);
  EXPECT_EQ(v, -1);
}

TEST(RingBuffer, BlockingReadGetsASampleWrittenMeanwhileOrTimesOut) {
  BufferPolicy p = policy(4, FullPolicy::Overwrite, EmptyPolicy::Block);
  // Room for the writer thread to get going; the read passes whether 7 arrives before or during
  // the wait.
  p.readTimeout = std::chrono::seconds(10);
  RingBuffer<int> buffer(p);
  std::thread writer([&] { buffer.write(7); });
  int v = 0;
  EXPECT_EQ(buffer.read(v), kOk);
  EXPECT_EQ(v, 7);
  writer.join();

  RingBuffer<int> quiet(policy(4, FullPolicy::Overwrite, EmptyPolicy::Block));
  EXPECT_EQ(quiet.read(v), BufferResult::Timeout);
}

TEST(RingBuffer, CloseReleasesABlockedWriter) {
  BufferPolicy p = policy(1, FullPolicy::Block, EmptyPolicy::DoNothing);
  // With an hour to wait, only close() can end the second write within the test.
  p.writeTimeout = std::chrono::hours(1);
  RingBuffer<int> buffer(p);
  buffer.write(1);
  BufferResult blocked = kOk;
  std::thread writer([&] { blocked = buffer.write(2); });
  buffer.close();
  // The join comes before the check because the writer thread assigns blocked.
  writer.join();
  EXPECT_EQ(blocked, BufferResult::Timeout);
}

TEST(RingBuffer, AFloodKeepsAtMostLengthSamples) {
  // The default policy overwrites, so the 100000 writes need no reader. Which samples survive
  // depends on how the threads interleave, hence only the count is checked.
  RingBuffer<int> buffer(BufferPolicy{});
  std::thread a([&] { writeAll(buffer, 0, 49999); });
  std::thread b([&] { writeAll(buffer, 50000, 99999); });
  a.join();
  b.join();
  EXPECT_EQ(buffer.unread(), 8u);
}

}  // namespace
