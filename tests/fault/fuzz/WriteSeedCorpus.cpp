// Writes the fuzzer's seed corpus: one file per seed into the given directory.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "SeedCorpus.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <corpus-dir>\n";
    return 2;
  }
  // Larger seeds would slow every execution; huge maps come from the
  // structural mode's few octets instead.
  constexpr std::size_t kMaxSeedBytes = 64 * 1024;
  int written = 0;
  for (const itinerix::fuzz::NamedInput& seed : itinerix::fuzz::seedCorpus(kMaxSeedBytes)) {
    const std::string path = std::string(argv[1]) + "/" + seed.name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.bytes.data()),
              static_cast<std::streamsize>(seed.bytes.size()));
    if (!out) {
      std::cerr << "cannot write seed " << path << "\n";
      return 1;
    }
    ++written;
  }
  std::cout << written << " seeds written to " << argv[1] << "\n";
  return 0;
}
