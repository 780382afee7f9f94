// Random (version 4) UUIDs, used as connector ids.
#ifndef COIL_UUID_H
#define COIL_UUID_H

#include <string>

namespace coil {

// A fresh UUID in the 36-character lowercase 8-4-4-4-12 form. Thread-safe.
std::string generateUuid();

}  // namespace coil

#endif  // COIL_UUID_H
