// How a port buffer behaves when full or empty, from the buffer.* keys of a
// port or connector: buffer.length (8), buffer.write.full_policy (overwrite),
// buffer.write.timeout (1.0 s), buffer.read.empty_policy (readback),
// buffer.read.timeout (1.0 s).
#ifndef RTM_SRC_PORTS_BUFFERPOLICY_H
#define RTM_SRC_PORTS_BUFFERPOLICY_H

#include <chrono>
#include <cstddef>

namespace coil {
class Properties;
}

namespace RTC {
class Logger;

namespace ports {

enum class FullPolicy { Overwrite, DoNothing, Block };
enum class EmptyPolicy { Readback, DoNothing, Block };

struct BufferPolicy {
  std::size_t length = 8;
  FullPolicy full = FullPolicy::Overwrite;
  EmptyPolicy empty = EmptyPolicy::Readback;
  std::chrono::duration<double> writeTimeout{1.0};
  std::chrono::duration<double> readTimeout{1.0};
};

// Reads the buffer.* keys of props. A value it cannot use keeps its default
// and is reported on log as a warning naming the key and the value.
BufferPolicy bufferPolicyFrom(const coil::Properties& props, const Logger& log);

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_BUFFERPOLICY_H
