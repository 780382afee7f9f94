// rtctl's TLS settings: the corba.ssl.* keys of the components' own
// configuration, from an rtc.conf-style file (-f) or one setting at a time
// (-o), as "key: value" lines for the layer's manager.
#ifndef ITINERIX_TOOLS_RTCTL_TLSOPTIONS_H
#define ITINERIX_TOOLS_RTCTL_TLSOPTIONS_H

#include <string>
#include <vector>

namespace rtctl {

// Appends the file's corba.ssl.* settings; every other line is left to the
// components. RtctlError (usage) when the file cannot be read.
void addTlsSettingsFromFile(const std::string& path, std::vector<std::string>& settings);

// Appends one "corba.ssl.KEY: VALUE" setting; RtctlError (usage) for any
// other key.
void addTlsSetting(const std::string& setting, std::vector<std::string>& settings);

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_TLSOPTIONS_H
