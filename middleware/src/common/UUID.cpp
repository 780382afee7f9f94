/*
 * Builds random version 4 UUID strings from one engine, seeded on first use and shared by all
 * callers.
 */
#include "coil/UUID.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>

namespace coil {

std::string generateUuid() {
  static std::mutex mutex;
  static std::mt19937_64 engine{std::random_device{}()};
  std::uint64_t high;
  std::uint64_t low;
  {
    // The engine's state changes with each draw and is not thread-safe by itself; formatting needs
    // no lock.
    std::lock_guard<std::mutex> lock(mutex);
    high = engine();
    low = engine();
  }
  high = (high & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;  // version 4
  low = (low & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;    // RFC 4122 variant
  // Room for 32 hex digits, 4 hyphens and the terminator.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xffff), static_cast<unsigned>(high & 0xffff),
                static_cast<unsigned>(low >> 48),
                static_cast<unsigned long long>(low & 0xffffffffffffULL));
  return text;
}

}  // namespace coil
