// The rate of a periodic execution context, as configured.
#ifndef RTM_CORE_RATETEXT_H
#define RTM_CORE_RATETEXT_H

#include <string>

namespace RTC {
namespace core {

// The configuration key of a context's rate.
constexpr const char* kRateKey = "exec_cxt.periodic.rate";

// True with the rate when text is a positive finite number of Hz (text after
// the number is ignored, as for every number the layer reads).
bool parseRate(const std::string& text, double& rate);

// "exec_cxt.periodic.rate: \"abc\" is not a positive rate in Hz", with the
// key as given (which may carry a component prefix).
std::string badRateText(const std::string& key, const std::string& text);

}  // namespace core
}  // namespace RTC

#endif  // RTM_CORE_RATETEXT_H
