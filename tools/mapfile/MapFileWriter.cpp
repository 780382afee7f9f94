/*
 * Writes a map as JSON text that the reader accepts, laid out by hand with one block per area and
 * one line per link. The whole text is built in memory and only then sent to the file, and all
 * coordinates go through formatMapNumber.
 */
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "MapFile.h"

namespace itinerix {
namespace {

std::string formatPoint(const RTC::Point2D& p) {
  return "[" + formatMapNumber(p.x) + ", " + formatMapNumber(p.y) + "]";
}

void writeArea(std::ostream& out, const ZUV::AreaInfo& area) {
  out << "    {\n      \"id\": " << area.id << ", \"population\": " << area.population << ",\n";
  out << "      \"vertexes\": [";
  for (CORBA::ULong j = 0; j < area.vertexes.length(); ++j) {
    out << (j == 0 ? "" : ", ") << formatPoint(area.vertexes[j]);
  }
  out << "],\n      \"links\": [";
  for (CORBA::ULong k = 0; k < area.links.length(); ++k) {
    const ZUV::AreaLink& link = area.links[k];
    out << (k == 0 ? "\n" : ",\n") << "        {\"id\": " << link.id << ", \"p1\": " << formatPoint(link.boder.p1)
        << ", \"p2\": " << formatPoint(link.boder.p2) << "}";
  }
  // Without links the bracket closes on its own line's end, giving "links": []; otherwise it goes
  // on a new line below the last link.
  out << (area.links.length() == 0 ? "]\n" : "\n      ]\n") << "    }";
}

}  // namespace

std::string formatMapNumber(double value) {
  if (std::isnan(value)) {
    return "\"nan\"";
  }
  if (std::isinf(value)) {
    return value > 0 ? "\"inf\"" : "\"-inf\"";
  }
  // A stream's default six digits would turn 0.30000000000000004 into 0.3; dump() writes enough
  // digits to restore the double.
  return nlohmann::json(value).dump();
}

std::string formatMapText(const ZUV::TimedAreaInfo& map) {
  std::ostringstream out;
  out << "{\n  \"tm\": {\"sec\": " << map.tm.sec << ", \"nsec\": " << map.tm.nsec << "},\n  \"areas\": [";
  for (CORBA::ULong i = 0; i < map.data.length(); ++i) {
    out << (i == 0 ? "\n" : ",\n");
    writeArea(out, map.data[i]);
  }
  out << (map.data.length() == 0 ? "]\n}\n" : "\n  ]\n}\n");
  return out.str();
}

void writeMapFile(const std::string& path, const ZUV::TimedAreaInfo& map) {
  // Formatted before the file is opened, since opening truncates whatever the path held.
  const std::string text = formatMapText(map);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    throw MapFileError(path + ": cannot open for writing: " + std::strerror(errno));
  }
  out << text;
  // Forces buffered bytes out so that a failure shows in the test below; one met in the destructor
  // would go unreported.
  out.flush();
  if (!out) {
    throw MapFileError(path + ": cannot write: " + std::strerror(errno));
  }
}

}  // namespace itinerix
