// In TLS mode every thread of the ORB gives back its OpenSSL state before
// ORB::destroy() returns. A thread that still freed it later could do so
// while the process ends, under OpenSSL's or the leak checker's own exit.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <omniORB4/CORBA.h>
#include <omniORB4/omniInterceptors.h>
#include <openssl/crypto.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "support/LoopbackPort.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"
#include "support/TestManager.h"

namespace {

// OpenSSL's heap as the ORB's threads use it.
struct OpenSslHeap {
  std::mutex mutex;
  std::unordered_set<void*> madeByOrbThreads;
  std::size_t madeInAll = 0;
  bool orbDestroyed = false;
  std::size_t freedAfterDestroy = 0;
};

// Never destroyed: a thread may free into it as the process ends.
OpenSslHeap& heap() {
  static OpenSslHeap* const instance = new OpenSslHeap;
  return *instance;
}

thread_local bool t_orbThread = false;

void track(void* block) {
  if (block == nullptr) return;
  std::lock_guard<std::mutex> lock(heap().mutex);
  heap().madeByOrbThreads.insert(block);
  ++heap().madeInAll;
}

// Whether block was made by one of the ORB's threads; forgets it.
bool forget(void* block) {
  std::lock_guard<std::mutex> lock(heap().mutex);
  if (heap().madeByOrbThreads.erase(block) == 0) return false;
  if (heap().orbDestroyed) ++heap().freedAfterDestroy;
  return true;
}

void* allocate(std::size_t size, const char*, int) {
  void* block = std::malloc(size);
  if (t_orbThread) track(block);
  return block;
}

void* reallocate(void* block, std::size_t size, const char*, int) {
  const bool tracked = block != nullptr && forget(block);
  void* moved = std::realloc(block, size);
  if (tracked || t_orbThread) track(moved);
  return moved;
}

void release(void* block, const char*, int) {
  if (block != nullptr) forget(block);
  std::free(block);
}

// Made before OpenSSL's keys, so that its destructor runs first at a
// thread's end: it holds each of the ORB's threads there until long after
// ORB::destroy() has returned, and whatever OpenSSL frees from a thread's
// end comes later still.
pthread_key_t g_slowEnd;

const bool kWatching = [] {
  pthread_key_create(&g_slowEnd, [](void*) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  });
  return CRYPTO_set_mem_functions(allocate, reallocate, release) == 1;
}();

void watchOrbThread(omni::omniInterceptors::createThread_T::info_T& thread) {
  t_orbThread = true;
  pthread_setspecific(g_slowEnd, &g_slowEnd);
  thread.run();
}

// A caller that does not speak TLS: the ORB thread that takes the
// connection fails its handshake, which leaves an error in that thread's
// OpenSSL state. Returns once the ORB has closed the connection.
void callWithoutTls(int port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  timeval bound{10, 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const char request[] = "GIOP\x01\x02\x01\x00\x00\x00\x00\x00";
  ASSERT_GT(write(socket, request, sizeof request - 1), 0);
  char reply[256];
  while (read(socket, reply, sizeof reply) > 0) {
  }
  close(socket);
}

TEST(OrbThreadsInTlsMode, GiveBackTheirOpenSslStateBeforeTheOrbIsDestroyed) {
  ASSERT_TRUE(kWatching) << "OpenSSL allocated before the test could watch it";
  itinerix::test::TempDir dir;
  itinerix::test::TestCertificates ca(dir.path(), "test");
  const int port = itinerix::test::freeLoopbackPort();
  std::vector<std::string> args = {"OrbThreadExitTest", "-i", "-f", "/dev/null/no-rtc.conf",
                                   "-o", "naming.enable: NO", "-o",
                                   "corba.endpoints: 127.0.0.1:" + std::to_string(port)};
  for (const std::string& option : ca.options(ca.issue("process"))) args.push_back(option);
  RTC::Manager& manager = itinerix::test::startManager(args);
  // Threads started from here on are watched; the ORB starts one for the
  // connection below.
  omniORB::getInterceptors()->createThread.add(watchOrbThread);
  callWithoutTls(port);
  manager.shutdown();
  {
    std::lock_guard<std::mutex> lock(heap().mutex);
    heap().orbDestroyed = true;
    ASSERT_GT(heap().madeInAll, 0u) << "no thread of the ORB used OpenSSL";
  }
  // Past every watched thread's end.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  std::lock_guard<std::mutex> lock(heap().mutex);
  EXPECT_EQ(heap().freedAfterDestroy, 0u);
}

}  // namespace
