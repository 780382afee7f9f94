/*
 * Turns a connector's properties into a publisher and carries written samples to its PushTarget.
 * createPublisher picks the kind: flush pushes on the writer's thread, while the queued kind fills
 * a bounded deque that its own thread empties. Each round of that thread waits for work, takes a
 * batch by the push policy and pushes it with the mutex released. A full receiver puts the unsent
 * rest back at the front of the queue; a lost connection ends the thread, and later writes report
 * it.
 */
#include "ports/Publisher.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "coil/Properties.h"
#include "coil/stringutil.h"

namespace RTC {
namespace ports {
namespace {

// After the receiver answered "full", the queued kinds wait this long (or
// for the next period) before they try again.
constexpr std::chrono::milliseconds kRetryPause(10);

class FlushPublisher : public Publisher {
 public:
  explicit FlushPublisher(std::shared_ptr<PushTarget> target) : m_target(std::move(target)) {}
  DataPortStatus::Enum write(const CdrSample& sample) override { return m_target->push(*sample); }

 private:
  std::shared_ptr<PushTarget> m_target;
};

enum class PushPolicy { All, Fifo, Skip, New };

struct QueueShape {
  PushPolicy policy = PushPolicy::New;
  unsigned skipCount = 0;
  std::size_t length = 8;
  std::chrono::nanoseconds period{0};  // 0: push as soon as written
};

class QueuedPublisher : public Publisher {
 public:
  QueuedPublisher(std::shared_ptr<PushTarget> target, LostHandler onLost, const QueueShape& shape)
      : m_target(std::move(target)), m_onLost(std::move(onLost)), m_shape(shape) {
    // Started in the body, when the mutex, queue and flags that run() uses are all constructed.
    m_thread = std::thread([this] { run(); });
  }

  ~QueuedPublisher() override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    // Waits out the batch in hand; samples still queued are not sent.
    m_thread.join();
  }

  DataPortStatus::Enum write(const CdrSample& sample) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lost) return DataPortStatus::CONNECTION_LOST;
    m_queue.push_back(sample);
    // With a length of 8, a ninth sample pushes out the oldest, and write() still answers PORT_OK.
    trim();
    m_wake.notify_one();
    return DataPortStatus::PORT_OK;
  }

 private:
  void trim() {
    while (m_queue.size() > m_shape.length) m_queue.pop_front();
  }

  // The samples the push policy sends now; the rest of the queue is dropped
  // except under fifo.
  std::vector<CdrSample> takeBatch() {
    // Needs the mutex held and a queue that is not empty, as front() and back() below rely on it;
    // run() checks both.
    std::vector<CdrSample> batch;
    switch (m_shape.policy) {
      case PushPolicy::All:
        batch.assign(m_queue.begin(), m_queue.end());
        m_queue.clear();
        break;
      case PushPolicy::Fifo:
        batch.push_back(m_queue.front());
        m_queue.pop_front();
        break;
      case PushPolicy::Skip:
        // With skipCount 2, seven queued samples send indexes 0, 3 and 6. Counting starts afresh
        // at the oldest sample of each batch.
        for (std::size_t i = 0; i < m_queue.size(); i += m_shape.skipCount + 1) {
          batch.push_back(m_queue[i]);
        }
        m_queue.clear();
        break;
      case PushPolicy::New:
        batch.push_back(m_queue.back());
        m_queue.clear();
        break;
    }
    return batch;
  }

  bool waitForWork(std::unique_lock<std::mutex>& lock,
                   std::chrono::steady_clock::time_point& nextTick) {
    if (m_shape.period.count() > 0) {
      // The predicate looks at m_stop alone, so the notify from write() does not end a period
      // early.
      m_wake.wait_until(lock, nextTick, [this] { return m_stop; });
      // Ticks missed during a slow push are not made up: with a 10 ms period, a tick due at 100
      // and handled at 135 sets the next to 135, not 110.
      nextTick = std::max(nextTick + m_shape.period, std::chrono::steady_clock::now());
    } else {
      m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
    }
    return !m_stop;
  }

  void run() {
    auto nextTick = std::chrono::steady_clock::now() + m_shape.period;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (waitForWork(lock, nextTick)) {
      if (m_queue.empty()) continue;
      std::vector<CdrSample> batch = takeBatch();
      // A push may wait for the peer; meanwhile write() must be able to queue and the destructor
      // to set m_stop.
      lock.unlock();
      std::size_t sent = 0;
      DataPortStatus::Enum status = DataPortStatus::PORT_OK;
      for (; sent < batch.size(); ++sent) {
        status = m_target->push(*batch[sent]);
        // Other failures, such as PORT_ERROR, lose that one sample and the batch goes on. After a
        // break, sent is the index of the sample that failed.
        if (status == DataPortStatus::SEND_FULL || status == DataPortStatus::CONNECTION_LOST) break;
      }
      if (status == DataPortStatus::CONNECTION_LOST) {
        lock.lock();
        // Set before the handler runs, so that a write() from then on gets CONNECTION_LOST instead
        // of queuing for a thread that is ending.
        m_lost = true;
        m_queue.clear();
        lock.unlock();
        // Called unlocked, so the handler can reach write() without a deadlock. Destroying the
        // publisher here would make this thread join itself.
        m_onLost();
        return;
      }
      lock.lock();
      // If the third of five samples is refused, sent is 2 and indexes 2 to 4 return, ahead of
      // what was written during the push.
      if (status == DataPortStatus::SEND_FULL) {
        // The receiver keeps nothing it refused: send those again later.
        m_queue.insert(m_queue.begin(), batch.begin() + static_cast<std::ptrdiff_t>(sent),
                       batch.end());
        // Three returned samples and seven new ones exceed a length of 8, so the two oldest
        // returned ones go.
        trim();
        // Without a period, the refilled queue would end the next wait at once and the loop would
        // spin against a full receiver. New writes do not shorten this pause.
        if (m_shape.period.count() == 0)
          m_wake.wait_for(lock, kRetryPause, [this] { return m_stop; });
      }
    }
  }

  std::shared_ptr<PushTarget> m_target;
  LostHandler m_onLost;
  const QueueShape m_shape;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<CdrSample> m_queue;
  bool m_stop = false;
  bool m_lost = false;
  std::thread m_thread;
};

std::string lowered(std::string text) {
  coil::normalize(text);
  return text;
}

bool parsePushPolicy(const std::string& text, PushPolicy& policy) {
  const std::string name = lowered(text);
  if (name.empty() || name == "new") {
    policy = PushPolicy::New;
  } else if (name == "all") {
    policy = PushPolicy::All;
  } else if (name == "fifo") {
    policy = PushPolicy::Fifo;
  } else if (name == "skip") {
    policy = PushPolicy::Skip;
  } else {
    return false;
  }
  return true;
}

// The publisher kind: io_mode wins over subscription_type, as 2.x peers
// send both.
std::string publisherKind(const coil::Properties& conf) {
  const std::string ioMode = lowered(conf.getProperty("io_mode"));
  if (ioMode == "block") return "flush";
  if (ioMode == "nonblock") return "new";
  // "periodic" passes through here. An unknown mode does too, so createPublisher refuses it by
  // name rather than falling back to subscription_type.
  if (!ioMode.empty()) return ioMode;
  const std::string kind = lowered(conf.getProperty("subscription_type"));
  return kind.empty() ? "flush" : kind;
}

bool queueShapeFrom(const coil::Properties& conf, bool periodic, QueueShape& shape,
                    std::string& problem) {
  const std::string policy = conf.getProperty("publisher.push_policy");
  if (!parsePushPolicy(policy, shape.policy)) {
    problem = "unknown publisher.push_policy \"" + policy + "\"";
    return false;
  }
  const std::string skip = conf.getProperty("publisher.skip_count", "0");
  int skipCount = -1;
  if (!coil::stringTo(skipCount, skip.c_str()) || skipCount < 0) {
    problem = "publisher.skip_count \"" + skip + "\" is not a count";
    return false;
  }
  shape.skipCount = static_cast<unsigned>(skipCount);
  // The period stays 0 here, which waitForWork() takes as "push once something is queued".
  if (!periodic) return true;
  const std::string rate = conf.getProperty("publisher.push_rate", conf.getProperty("push_rate"));
  double hz = 0.0;
  // Written as !(hz > 0.0) so that NaN is refused as well.
  if (rate.empty() || !coil::stringTo(hz, rate.c_str()) || !(hz > 0.0)) {
    problem = "periodic needs a publisher.push_rate above 0 Hz, got \"" + rate + "\"";
    return false;
  }
  shape.period =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(1.0 / hz));
  // 50 Hz gives 20,000,000 ns, but a rate above 1 GHz truncates to 0, which would switch the
  // periodic wait off.
  if (shape.period.count() <= 0) shape.period = std::chrono::nanoseconds(1);
  return true;
}

}  // namespace

std::unique_ptr<Publisher> createPublisher(const coil::Properties& conf,
                                           std::shared_ptr<PushTarget> target, LostHandler onLost,
                                           std::size_t queueLength, std::string& problem) {
  const std::string kind = publisherKind(conf);
  // Flush ignores onLost, queueLength and the publisher.* values; its caller learns of a lost
  // connection from write().
  if (kind == "flush") return std::make_unique<FlushPublisher>(std::move(target));
  if (kind != "new" && kind != "periodic") {
    problem = "unknown subscription type \"" + kind + "\" (flush, new and periodic exist)";
    return nullptr;
  }
  QueueShape shape;
  shape.length = queueLength;
  if (!queueShapeFrom(conf, kind == "periodic", shape, problem)) return nullptr;
  return std::make_unique<QueuedPublisher>(std::move(target), std::move(onLost), shape);
}

}  // namespace ports
}  // namespace RTC
