// Writes a fuzz target's seed corpus: one file per seed into the given
// directory. Targets: area (the default), properties, config-text, sample.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "ConfigTextFuzzInput.h"
#include "FuzzOrb.h"
#include "PropertiesFuzzInput.h"
#include "SampleFuzzInput.h"
#include "SeedCorpus.h"

int main(int argc, char** argv) {
  const std::string target = argc == 3 ? argv[2] : "area";
  if ((argc != 2 && argc != 3) || (target != "area" && target != "properties" &&
                                   target != "config-text" && target != "sample")) {
    std::cerr << "usage: " << argv[0] << " <corpus-dir> [area|properties|config-text|sample]\n";
    return 2;
  }
  // Samples are encoded by the ORB's marshalling.
  if (target == "sample") itinerix::fuzz::startFuzzOrb();
  // Larger seeds would slow every execution; huge maps come from the
  // structural mode's few octets instead.
  constexpr std::size_t kMaxSeedBytes = 64 * 1024;
  const std::vector<itinerix::fuzz::NamedInput> seeds =
      target == "properties"    ? itinerix::fuzz::propertiesSeeds()
      : target == "config-text" ? itinerix::fuzz::configTextSeeds()
      : target == "sample"      ? itinerix::fuzz::sampleSeeds()
                                : itinerix::fuzz::seedCorpus(kMaxSeedBytes);
  int written = 0;
  for (const itinerix::fuzz::NamedInput& seed : seeds) {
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
