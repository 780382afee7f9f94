// One worker thread that runs posted tasks in order, so that work found on a
// caller's thread (dropping a dead connector) runs without blocking it.
#ifndef RTM_SRC_PORTS_TASKQUEUE_H
#define RTM_SRC_PORTS_TASKQUEUE_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace RTC {
namespace ports {

class TaskQueue {
 public:
  TaskQueue() = default;
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;
  // stop()
  ~TaskQueue();

  // Runs task on the worker (started on first use). Ignored after stop().
  void post(std::function<void()> task);
  // Runs the tasks already posted, then joins the worker. Must not be called
  // from a task.
  void stop();

 private:
  void run();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_tasks;
  std::thread m_worker;
  bool m_stopping = false;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_TASKQUEUE_H
