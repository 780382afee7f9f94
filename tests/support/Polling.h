#ifndef ITINERIX_TESTS_SUPPORT_POLLING_H
#define ITINERIX_TESTS_SUPPORT_POLLING_H

#include <chrono>
#include <functional>

namespace itinerix::test {

// Polls done() every interval until it holds or bound passes; the last
// result of done().
bool waitUntil(const std::function<bool()>& done,
               std::chrono::duration<double> bound = std::chrono::seconds(10),
               std::chrono::milliseconds interval = std::chrono::milliseconds(2));

}  // namespace itinerix::test

#endif  // ITINERIX_TESTS_SUPPORT_POLLING_H
