// Measured figures of the fault tests, printed as "FIGURE <name>: <value>"
// lines (ctest -V shows them) for the closing note; never asserted.
#ifndef ITINERIX_TESTS_FAULT_COMPONENT_FIGURES_H
#define ITINERIX_TESTS_FAULT_COMPONENT_FIGURES_H

#include <chrono>
#include <iostream>
#include <string>

namespace itinerix::fault {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// AddressSanitizer holds freed memory in quarantine, so resident sizes of a
// sanitizer build say nothing about bounds or leaks: reported, not checked.
constexpr bool kRssIsMeaningful = !kAddressSanitizer;

inline void figure(const std::string& name, const std::string& value) {
  std::cout << "FIGURE " << name << ": " << value << std::endl;
}

class Stopwatch {
 public:
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
  }

 private:
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

}  // namespace itinerix::fault

#endif  // ITINERIX_TESTS_FAULT_COMPONENT_FIGURES_H
