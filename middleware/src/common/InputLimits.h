// Bounds on what a peer, a configuration file or a command line hands the
// layer, checked where the data enters. They lie far above any real use;
// above one, the whole request is refused with the reason and nothing is
// changed. The README's "Limits" table lists them.
#ifndef RTM_SRC_COMMON_INPUTLIMITS_H
#define RTM_SRC_COMMON_INPUTLIMITS_H

#include <cstddef>
#include <string>

#include "rtm/idl/SDOPackageSkel.h"

namespace RTC {
namespace detail {

constexpr std::size_t kMaxKeyLength = 4096;        // bytes of one dotted key
constexpr std::size_t kMaxKeyDepth = 64;           // dot-separated parts of one key
constexpr std::size_t kMaxProperties = 10000;      // entries of one list, file or command line
constexpr std::size_t kMaxStringLength = 1 << 20;  // bytes of one value, name or id
constexpr std::size_t kMaxConnectorPorts = 256;    // ports of one connector profile
constexpr std::size_t kMaxConfigFileBytes = 16 << 20;

// Each returns "" when the input is within the bounds, otherwise one line
// naming the input (shortened) and the bound it breaks.
std::string keyProblem(const std::string& key);
std::string stringProblem(const std::string& what, std::size_t length);
std::string countProblem(const char* what, std::size_t count, std::size_t limit);
// One key/value entry: the key as a key, then its value as a string.
std::string entryProblem(const std::string& key, std::size_t valueLength);
// Names as keys, string values as strings, and the number of entries.
std::string nvListProblem(const SDOPackage::NVList& list);

// text cut to a length fit for a log line, its control characters shown as '?'.
std::string shortened(const std::string& text);

}  // namespace detail
}  // namespace RTC

#endif  // RTM_SRC_COMMON_INPUTLIMITS_H
