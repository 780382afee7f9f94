/*
 * Turns map text into a ZUV::TimedAreaInfo in two stages: the text becomes a JSON document, then
 * readMap walks it from the top object down to areas, links and points, checking each value before
 * converting it. Every reader is handed the JsonPath of its value, so that a failure deep inside
 * can name its place. Failures travel up as SchemaError or SyntaxError, which carry no file name;
 * parseMapText catches both and adds it. Loading a file is the same path with the bytes read
 * first.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "InputFile.h"
#include "JsonDocument.h"
#include "MapFile.h"
#include "MapLimits.h"

namespace itinerix {
namespace {

// Where a value sits in the document, formatted only when a message needs it:
// a chain of parents, each adding a key or an index.
class JsonPath {
 public:
  JsonPath() = default;
  JsonPath(const JsonPath& parent, const char* key) : parent_(&parent), key_(key) {}
  JsonPath(const JsonPath& parent, std::size_t index) : parent_(&parent), index_(index) {}

  // Recurses to the root and joins the pieces on the way back: the root gives "", then "areas",
  // "areas[3]", "areas[3].links" and so on.
  std::string str() const {
    if (parent_ == nullptr) {
      return "";
    }
    const std::string head = parent_->str();
    return key_ != nullptr ? joinKey(head, key_) : joinIndex(head, index_);
  }

 private:
  // Not owned: every parent must outlive its children. Passing a temporary path as an argument is
  // fine, since it lives until the called reader returns.
  const JsonPath* parent_ = nullptr;
  const char* key_ = nullptr;
  std::size_t index_ = 0;
};

// Throws a plain struct that does not derive from std::exception, so only a handler for
// SchemaError catches it.
[[noreturn]] void fail(const JsonPath& path, const std::string& problem) {
  throw SchemaError{path.str(), problem};
}

// Reads the members of one JSON object; refuses unknown and missing keys.
class ObjectReader {
 public:
  ObjectReader(const Json& value, const JsonPath& path, std::initializer_list<const char*> required,
               std::initializer_list<const char*> optional = {})
      : value_(value), path_(path) {
    if (!value.is_object()) {
      fail(path_, "expected an object, got " + describeJsonValue(value));
    }
    // Unknown keys are looked for before missing ones, so a misspelt key is reported as itself:
    // "P1" written for "p1" gives unknown key "P1", not missing key "p1".
    for (const auto& member : value.items()) {
      if (!isOneOf(member.key(), required) && !isOneOf(member.key(), optional)) {
        fail(path_, "unknown key \"" + member.key() + "\"");
      }
    }
    for (const char* key : required) {
      if (!value.contains(key)) {
        fail(path_, std::string("missing key \"") + key + "\"");
      }
    }
  }

  bool has(const char* key) const { return value_.contains(key); }
  const Json& at(const char* key) const { return value_.at(key); }
  const JsonPath& path() const { return path_; }

 private:
  static bool isOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* candidate : keys) {
      if (key == candidate) {
        return true;
      }
    }
    return false;
  }

  const Json& value_;
  // Held by reference like the value, so a path given to a reader needs a name or a caller that
  // keeps it alive; a temporary built in the reader's own declaration would dangle after that
  // statement.
  const JsonPath& path_;
};

// The parser stores non-negative integers as unsigned and negative ones as signed, so each kind is
// compared in its own 64-bit type and no comparison mixes signs. For CORBA::ULong, 4294967295
// passes the unsigned branch, while -1 takes the signed one and fails against the minimum 0. A
// number written as 3.0 is a float and is refused before that.
template <typename Integer>
Integer readInteger(const Json& value, const JsonPath& path, const char* range) {
  if (!value.is_number_integer()) {
    fail(path, "expected an integer, got " + describeJsonValue(value));
  }
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <=
                              static_cast<std::uint64_t>(std::numeric_limits<Integer>::max())
                        : value.get<std::int64_t>() >=
                                  static_cast<std::int64_t>(std::numeric_limits<Integer>::min()) &&
                              value.get<std::int64_t>() <=
                                  static_cast<std::int64_t>(std::numeric_limits<Integer>::max());
  if (!fits) {
    fail(path, value.dump() + " does not fit " + range);
  }
  // The range check has already bounded the value by the 32-bit target, so neither the step
  // through int64_t nor the final cast can change it.
  return static_cast<Integer>(value.is_number_unsigned()
                                  ? static_cast<std::int64_t>(value.get<std::uint64_t>())
                                  : value.get<std::int64_t>());
}

CORBA::Long readLong(const ObjectReader& object, const char* key) {
  return readInteger<CORBA::Long>(object.at(key), JsonPath(object.path(), key), "a 32-bit long");
}

CORBA::ULong readULong(const ObjectReader& object, const char* key) {
  return readInteger<CORBA::ULong>(object.at(key), JsonPath(object.path(), key),
                                   "a 32-bit unsigned long");
}

// Non-finite coordinates have no JSON number form; these strings stand for them.
double readCoordinate(const Json& value, const JsonPath& path) {
  if (value.is_number()) {
    // Integers are accepted as well and converted, so [1, 2] is a valid point.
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
  fail(path,
       "expected a number or one of \"nan\", \"inf\", \"-inf\", got " + describeJsonValue(value));
}

RTC::Point2D readPoint(const Json& value, const JsonPath& path) {
  if (!value.is_array() || value.size() != 2) {
    fail(path, "expected [x, y], got " + describeJsonValue(value));
  }
  RTC::Point2D point;
  point.x = readCoordinate(value[0], JsonPath(path, std::size_t{0}));
  point.y = readCoordinate(value[1], JsonPath(path, std::size_t{1}));
  return point;
}

RTC::Point2D readPoint(const ObjectReader& object, const char* key) {
  return readPoint(object.at(key), JsonPath(object.path(), key));
}

// what names the elements in the message for more than limit of them.
const Json& readArray(const Json& value, const JsonPath& path, const char* what,
                      std::size_t limit) {
  if (!value.is_array()) {
    fail(path, "expected an array, got " + describeJsonValue(value));
  }
  if (value.size() > limit) {
    fail(path,
         std::to_string(value.size()) + " " + what + " (at most " + std::to_string(limit) + ")");
  }
  return value;
}

ZUV::AreaLink readLink(const Json& value, const JsonPath& path) {
  const ObjectReader object(value, path, {"id", "p1", "p2"});
  ZUV::AreaLink link;
  link.id = readLong(object, "id");
  link.boder.p1 = readPoint(object, "p1");
  link.boder.p2 = readPoint(object, "p2");
  return link;
}

void readArea(const Json& value, const JsonPath& path, ZUV::AreaInfo& area) {
  const ObjectReader object(value, path, {"id", "population", "vertexes", "links"});
  area.id = readLong(object, "id");
  area.population = readLong(object, "population");

  const JsonPath vertexesPath(path, "vertexes");
  const Json& vertexes =
      readArray(object.at("vertexes"), vertexesPath, "vertexes", kMaxVertexesPerArea);
  // The sequence gets its length first because the loop assigns to existing elements. The cast
  // cannot truncate: readArray has capped the size at 1,000,000.
  area.vertexes.length(static_cast<CORBA::ULong>(vertexes.size()));
  for (std::size_t j = 0; j < vertexes.size(); ++j) {
    area.vertexes[static_cast<CORBA::ULong>(j)] = readPoint(vertexes[j], JsonPath(vertexesPath, j));
  }

  const JsonPath linksPath(path, "links");
  const Json& links = readArray(object.at("links"), linksPath, "links", kMaxLinksPerArea);
  area.links.length(static_cast<CORBA::ULong>(links.size()));
  for (std::size_t k = 0; k < links.size(); ++k) {
    area.links[static_cast<CORBA::ULong>(k)] = readLink(links[k], JsonPath(linksPath, k));
  }
}

ZUV::TimedAreaInfo readMap(const Json& document) {
  const JsonPath top;
  const ObjectReader root(document, top, {"areas"}, {"tm"});
  ZUV::TimedAreaInfo map;
  // "tm" is optional; these zeros are what a map without it carries. When it is present, both of
  // its members are required.
  map.tm.sec = 0;
  map.tm.nsec = 0;
  if (root.has("tm")) {
    const JsonPath tmPath(top, "tm");
    const ObjectReader tm(root.at("tm"), tmPath, {"sec", "nsec"});
    map.tm.sec = readULong(tm, "sec");
    map.tm.nsec = readULong(tm, "nsec");
  }
  const JsonPath areasPath(top, "areas");
  const Json& areas = readArray(root.at("areas"), areasPath, "areas", kMaxAreas);
  map.data.length(static_cast<CORBA::ULong>(areas.size()));
  for (std::size_t i = 0; i < areas.size(); ++i) {
    readArea(areas[i], JsonPath(areasPath, i), map.data[static_cast<CORBA::ULong>(i)]);
  }
  return map;
}

}  // namespace

ZUV::TimedAreaInfo parseMapText(const std::string& text, const std::string& sourceName) {
  // Text handed in directly has not passed through readMapFileText, so the size limit is applied
  // here too.
  if (text.size() > kMaxMapFileBytes) {
    throw MapFileError(sourceName + ": larger than " + std::to_string(kMaxMapFileBytes >> 20) +
                       " MiB");
  }
  try {
    return readMap(parseJsonDocument(text));
  } catch (const SchemaError& e) {
    throw MapFileError(sourceName + ": " + (e.path.empty() ? "top level" : e.path) + ": " +
                       e.problem);
  } catch (const SyntaxError& e) {
    // No space after the colon, because the description starts with line and column: "office.json"
    // and "3:14: ..." join to "office.json:3:14: ...".
    throw MapFileError(sourceName + ":" + describeSyntaxError(text, e));
  }
}

std::string readMapFileText(const std::string& path) {
  return readInputFile(path, kMaxMapFileBytes);
}

ZUV::TimedAreaInfo loadMapFile(const std::string& path) {
  return parseMapText(readMapFileText(path), path);
}

}  // namespace itinerix
