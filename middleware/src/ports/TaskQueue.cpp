/*
 * Runs posted closures in order on one lazily started thread; m_mutex guards the queue, the stop
 * flag and the thread handle.
 */
#include "ports/TaskQueue.h"

#include <utility>

namespace RTC {
namespace ports {

TaskQueue::~TaskQueue() { stop(); }

void TaskQueue::post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_stopping) return;
  m_tasks.push_back(std::move(task));
  if (!m_worker.joinable()) m_worker = std::thread([this] { run(); });
  m_wake.notify_one();
}

void TaskQueue::stop() {
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    // Moved out so that the join runs without the mutex, which run() needs to finish.
    worker = std::move(m_worker);
    m_wake.notify_one();
  }
  if (worker.joinable()) worker.join();
}

void TaskQueue::run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
    // Only an empty queue ends the worker, so tasks posted before stop() still run.
    if (m_tasks.empty()) return;
    std::function<void()> task = std::move(m_tasks.front());
    m_tasks.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace ports
}  // namespace RTC
