// The manager's thread and the shutdown sequence: components first, then
// the manager object, deferred deletions, and the ORB last.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "ManagerConfig.h"
#include "ManagerImpl.h"
#include "common/ExceptionText.h"
#include "common/Orb.h"
#include "rtm/Manager.h"

namespace RTC {
namespace {

constexpr std::chrono::milliseconds kManagerTick{100};
// How long a shutdown asked for during activateManager() waits for the
// start-up to finish, so that no component is created behind its back.
constexpr std::chrono::milliseconds kStartupBound{5000};
// How long a process that ends beside a blocked callback lets the calls in
// progress (the exit() that ended its last component) send their replies.
constexpr std::chrono::milliseconds kLastRepliesBound{1000};

double seconds(const coil::Properties& config, const char* key, double fallback) {
  double value = fallback;
  if (!coil::stringTo(value, config.getProperty(key).c_str()) || !(value > 0.0)) return fallback;
  return value;
}

// orb->shutdown(true) on a thread of its own, waited for at most bound: it
// returns once every call in progress has sent its reply, which a call held
// up by a blocked callback never does.
void finishCallsInProgress(CORBA::ORB_ptr orb, std::chrono::milliseconds bound) {
  struct Done {
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
  };
  auto done = std::make_shared<Done>();
  CORBA::ORB_var held = CORBA::ORB::_duplicate(orb);
  std::thread([done, held] {
    try {
      held->shutdown(true);
    } catch (...) {
      // The ORB is going anyway; the process ends after the bound.
    }
    std::lock_guard<std::mutex> lock(done->mutex);
    done->done = true;
    done->condition.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(done->mutex);
  done->condition.wait_for(lock, bound, [&] { return done->done; });
}

}  // namespace

// The manager's own thread: deletes finished components, refreshes the
// names, and runs the shutdown when asked.
void Manager::Impl::run() {
  const bool refreshNames = core::isYes(config.getProperty("naming.update.enable"));
  const auto interval = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(seconds(config, "naming.update.interval", 10.0)));
  Clock::time_point nextRefresh = Clock::now() + interval;
  while (signal.wait(kManagerTick) != core::Wake::Terminate) {
    collectDeletions();
    if (refreshNames && Clock::now() >= nextRefresh) {
      naming->update();
      nextRefresh = Clock::now() + interval;
    }
  }
  shutdownSequence();
  std::lock_guard<std::mutex> lock(doneMutex);
  shutdownDone = true;
  doneCondition.notify_all();
}

void Manager::Impl::shutdownSequence() {
  signal.restoreHandlers();
  RTC_INFO(("shutting down"));
  std::vector<RTObject_impl*> running;
  {
    std::unique_lock<std::mutex> lock(mutex);
    if (!activated.wait_for(lock, kStartupBound, [this] { return !activating; })) {
      RTC_WARN(("the start-up is still running; shutting down anyway"));
    }
    for (const Instance& instance : instances) running.push_back(instance.comp);
  }
  for (RTObject_impl* comp : running) comp->exit();
  stopManagerServant();
  const Clock::time_point deadline = Clock::now() + kDeletionBound;
  for (;;) {
    collectDeletions();
    std::lock_guard<std::mutex> lock(mutex);
    if (deletions.empty()) break;
    if (Clock::now() >= deadline) {
      RTC_ERROR(("%zu component(s) still busy; leaving them in memory", deletions.size()));
      deletions.clear();
      stuck = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  bool blocked;
  {
    std::lock_guard<std::mutex> lock(mutex);
    blocked = stuck;
  }
  if (blocked) {
    // A callback that never returns keeps its thread inside the component;
    // stopping the ORB or returning from main would wait for it or pull the
    // component away under it. The names are unbound already.
    RTC_ERROR(("ending the process without waiting for a blocked callback"));
    finishCallsInProgress(orb, kLastRepliesBound);
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
  }
  try {
    orb->shutdown(false);
  } catch (...) {
    RTC_ERROR(("ORB shutdown failed: %s", detail::describeCurrentException().c_str()));
  }
}

void Manager::shutdown() {
  terminate();
  join();
}

void Manager::join() {
  {
    std::unique_lock<std::mutex> lock(m_impl->doneMutex);
    m_impl->doneCondition.wait(lock, [this] { return m_impl->shutdownDone; });
    if (m_impl->torndown) return;
    m_impl->torndown = true;
  }
  if (m_impl->orbThread.joinable()) m_impl->orbThread.join();
  if (m_impl->managerThread.joinable()) m_impl->managerThread.join();
  Logger& rtclog = m_impl->rtclog;
  try {
    m_impl->orb->destroy();
  } catch (...) {
    RTC_ERROR(("ORB destruction failed: %s", detail::describeCurrentException().c_str()));
  }
  detail::clearOrb();
}

}  // namespace RTC
