#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MapFile.h"

namespace itinerix {
namespace {

using Json = nlohmann::ordered_json;

// A problem at a JSON path; turned into a MapFileError once the source is known.
struct SchemaError {
  std::string path;
  std::string problem;
};

std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size()) + " elements";
    case Json::value_t::string:
      return "the string " + value.dump();
    case Json::value_t::boolean:
      return value.dump();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return value.dump();
    case Json::value_t::binary:
    case Json::value_t::discarded:
      break;
  }
  return value.type_name();
}

std::string joinKey(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

std::string joinIndex(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Duplicate keys are refused while parsing, because the parsed document keeps
// only one of them. The parser reports containers and values in document
// order; the stack mirrors the containers open at the moment.
class DuplicateKeyGuard {
 public:
  bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, Json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        frames_.push_back(Frame{event == Event::array_start, 0, {}, {}});
        break;
      case Event::key: {
        Frame& top = frames_.back();
        top.key = parsed.get<std::string>();
        if (!top.keys.insert(top.key).second) {
          frames_.pop_back();
          throw SchemaError{pathOfOpenContainers(), "duplicate key \"" + top.key + "\""};
        }
        break;
      }
      case Event::object_end:
      case Event::array_end:
        frames_.pop_back();
        elementDone();
        break;
      case Event::value:
        elementDone();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool isArray;
    std::size_t nextIndex;
    std::string key;
    std::set<std::string> keys;
  };

  void elementDone() {
    if (!frames_.empty() && frames_.back().isArray) {
      ++frames_.back().nextIndex;
    }
  }

  // Path of the object holding the duplicate: every enclosing frame names the
  // element it is in (its current key or index).
  std::string pathOfOpenContainers() const {
    std::string path;
    for (const Frame& frame : frames_) {
      path = frame.isArray ? joinIndex(path, frame.nextIndex) : joinKey(path, frame.key);
    }
    return path;
  }

  std::vector<Frame> frames_;
};

// Reads the members of one JSON object; refuses unknown and missing keys.
class ObjectReader {
 public:
  ObjectReader(const Json& value, std::string path, std::initializer_list<const char*> required,
               std::initializer_list<const char*> optional = {})
      : value_(value), path_(std::move(path)) {
    if (!value.is_object()) {
      throw SchemaError{path_, "expected an object, got " + describe(value)};
    }
    std::set<std::string> known(required.begin(), required.end());
    known.insert(optional.begin(), optional.end());
    for (const auto& member : value.items()) {
      if (known.count(member.key()) == 0) {
        throw SchemaError{path_, "unknown key \"" + member.key() + "\""};
      }
    }
    for (const char* key : required) {
      if (!value.contains(key)) {
        throw SchemaError{path_, std::string("missing key \"") + key + "\""};
      }
    }
  }

  bool has(const char* key) const { return value_.contains(key); }
  const Json& at(const char* key) const { return value_.at(key); }
  std::string pathOf(const char* key) const { return joinKey(path_, key); }

 private:
  const Json& value_;
  const std::string path_;
};

template <typename Integer>
Integer readInteger(const Json& value, const std::string& path, const char* range) {
  if (!value.is_number_integer()) {
    throw SchemaError{path, "expected an integer, got " + describe(value)};
  }
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Integer>::max())
                        : value.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<Integer>::min()) &&
                              value.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<Integer>::max());
  if (!fits) {
    throw SchemaError{path, value.dump() + " does not fit " + range};
  }
  return static_cast<Integer>(value.is_number_unsigned() ? static_cast<std::int64_t>(value.get<std::uint64_t>())
                                                         : value.get<std::int64_t>());
}

CORBA::Long readLong(const Json& value, const std::string& path) {
  return readInteger<CORBA::Long>(value, path, "a 32-bit long");
}

CORBA::ULong readULong(const Json& value, const std::string& path) {
  return readInteger<CORBA::ULong>(value, path, "a 32-bit unsigned long");
}

// Non-finite coordinates have no JSON number form; these strings stand for them.
double readCoordinate(const Json& value, const std::string& path) {
  if (value.is_number()) {
    return value.get<double>();
  }
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "nan") {
      return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == "inf") {
      return std::numeric_limits<double>::infinity();
    }
    if (text == "-inf") {
      return -std::numeric_limits<double>::infinity();
    }
  }
  throw SchemaError{path, "expected a number or one of \"nan\", \"inf\", \"-inf\", got " + describe(value)};
}

RTC::Point2D readPoint(const Json& value, const std::string& path) {
  if (!value.is_array() || value.size() != 2) {
    throw SchemaError{path, "expected [x, y], got " + describe(value)};
  }
  RTC::Point2D point;
  point.x = readCoordinate(value[0], joinIndex(path, 0));
  point.y = readCoordinate(value[1], joinIndex(path, 1));
  return point;
}

const Json& readArray(const Json& value, const std::string& path) {
  if (!value.is_array()) {
    throw SchemaError{path, "expected an array, got " + describe(value)};
  }
  return value;
}

ZUV::AreaLink readLink(const Json& value, const std::string& path) {
  const ObjectReader object(value, path, {"id", "p1", "p2"});
  ZUV::AreaLink link;
  link.id = readLong(object.at("id"), object.pathOf("id"));
  link.boder.p1 = readPoint(object.at("p1"), object.pathOf("p1"));
  link.boder.p2 = readPoint(object.at("p2"), object.pathOf("p2"));
  return link;
}

void readArea(const Json& value, const std::string& path, ZUV::AreaInfo& area) {
  const ObjectReader object(value, path, {"id", "population", "vertexes", "links"});
  area.id = readLong(object.at("id"), object.pathOf("id"));
  area.population = readLong(object.at("population"), object.pathOf("population"));

  const std::string vertexesPath = object.pathOf("vertexes");
  const Json& vertexes = readArray(object.at("vertexes"), vertexesPath);
  area.vertexes.length(static_cast<CORBA::ULong>(vertexes.size()));
  for (std::size_t j = 0; j < vertexes.size(); ++j) {
    area.vertexes[static_cast<CORBA::ULong>(j)] = readPoint(vertexes[j], joinIndex(vertexesPath, j));
  }

  const std::string linksPath = object.pathOf("links");
  const Json& links = readArray(object.at("links"), linksPath);
  area.links.length(static_cast<CORBA::ULong>(links.size()));
  for (std::size_t k = 0; k < links.size(); ++k) {
    area.links[static_cast<CORBA::ULong>(k)] = readLink(links[k], joinIndex(linksPath, k));
  }
}

ZUV::TimedAreaInfo readMap(const Json& document) {
  const ObjectReader root(document, "", {"areas"}, {"tm"});
  ZUV::TimedAreaInfo map;
  map.tm.sec = 0;
  map.tm.nsec = 0;
  if (root.has("tm")) {
    const ObjectReader tm(root.at("tm"), root.pathOf("tm"), {"sec", "nsec"});
    map.tm.sec = readULong(tm.at("sec"), tm.pathOf("sec"));
    map.tm.nsec = readULong(tm.at("nsec"), tm.pathOf("nsec"));
  }
  const Json& areas = readArray(root.at("areas"), root.pathOf("areas"));
  map.data.length(static_cast<CORBA::ULong>(areas.size()));
  for (std::size_t i = 0; i < areas.size(); ++i) {
    readArea(areas[i], joinIndex("areas", i), map.data[static_cast<CORBA::ULong>(i)]);
  }
  return map;
}

// nlohmann's message reads "[json.exception.parse_error.101] parse error at
// line L, column C: syntax error while parsing value - <what>[; last read:
// '<text>'][; expected <token>]"; keep <what> and the expectation. The text
// last read repeats the file with its control characters escaped.
std::string syntaxProblem(const std::string& message) {
  const std::size_t dash = message.find(" - ");
  const std::size_t column = message.find("column ");
  const std::size_t colon = column == std::string::npos ? column : message.find(": ", column);
  std::string problem = dash != std::string::npos    ? message.substr(dash + 3)
                        : colon != std::string::npos ? message.substr(colon + 2)
                                                     : message;
  const std::string lastRead = "; last read: '";
  const std::size_t start = problem.find(lastRead);
  if (start != std::string::npos) {
    const std::size_t end = problem.find("'; ", start + lastRead.size());
    problem.erase(start, end == std::string::npos ? std::string::npos : end + 1 - start);
  }
  return problem;
}

// byte is the 1-based offset of the character at which parsing stopped.
std::string lineAndColumn(const std::string& text, std::size_t byte) {
  const std::size_t offset = byte == 0 ? 0 : std::min(byte - 1, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

}  // namespace

ZUV::TimedAreaInfo parseMapText(const std::string& text, const std::string& sourceName) {
  try {
    const Json document = Json::parse(text, DuplicateKeyGuard());
    return readMap(document);
  } catch (const SchemaError& e) {
    throw MapFileError(sourceName + ": " + (e.path.empty() ? "top level" : e.path) + ": " + e.problem);
  } catch (const nlohmann::json::parse_error& e) {
    throw MapFileError(sourceName + ":" + lineAndColumn(text, e.byte) + ": syntax error: " + syntaxProblem(e.what()));
  } catch (const nlohmann::json::exception& e) {
    // Numbers beyond the range of a double end up here, without a position.
    const std::string message = e.what();
    const std::size_t close = message.find("] ");
    throw MapFileError(sourceName + ": " + (close == std::string::npos ? message : message.substr(close + 2)));
  }
}

ZUV::TimedAreaInfo loadMapFile(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    throw MapFileError(path + ": cannot read: is a directory");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw MapFileError(path + ": cannot open: " + std::strerror(errno));
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw MapFileError(path + ": cannot read: " + std::strerror(errno));
  }
  return parseMapText(text.str(), path);
}

}  // namespace itinerix
