#include "JsonDocument.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "MapLimits.h"

namespace itinerix {
namespace {

// Builds the document like nlohmann's own parser, but refuses duplicate keys
// and nesting beyond kMaxJsonDepth, in time linear in the text.
// (nlohmann's callback parser would do the same job about ten times slower.)
// frames_ mirrors the containers open at the moment, for the path of a
// duplicate.
class DocumentBuilder : public nlohmann::json_sax<Json> {
 public:
  explicit DocumentBuilder(Json& root) : root_(root) {}

  bool null() override { return add(Json(nullptr)); }
  bool boolean(bool value) override { return add(Json(value)); }
  bool number_integer(number_integer_t value) override { return add(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return add(Json(value)); }
  bool number_float(number_float_t value, const string_t& /*text*/) override {
    return add(Json(value));
  }
  bool string(string_t& value) override { return add(Json(std::move(value))); }
  bool binary(binary_t& value) override { return add(Json::binary(std::move(value))); }

  bool start_object(std::size_t /*elements*/) override { return open(Json::object(), false); }
  bool start_array(std::size_t /*elements*/) override { return open(Json::array(), true); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& value) override {
    Frame& top = frames_.back();
    if (!top.keys.insert(value).second) {
      schemaError_ = SchemaError{pathOfOpenContainers(), "duplicate key \"" + value + "\""};
      return false;
    }
    top.key = std::move(value);
    return true;
  }

  bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                   const nlohmann::detail::exception& error) override {
    syntaxError_ = SyntaxError{position, error.what()};
    return false;
  }

  // Throws what stopped the parser.
  void rethrow() const {
    if (schemaError_.problem.empty()) {
      throw syntaxError_;
    }
    throw schemaError_;
  }

 private:
  struct Frame {
    Json* container;
    bool isArray;
    std::size_t nextIndex;
    std::string key;
    std::unordered_set<std::string> keys;  // of an object so far: duplicates found by hash
  };

  // The slot the next value goes to; containers above the innermost open one
  // are not touched until it closes, so the pointers on the stack stay valid.
  Json* place(Json&& value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& top = frames_.back();
    if (top.isArray) {
      ++top.nextIndex;
      top.container->push_back(std::move(value));
      return &top.container->back();
    }
    // The key is new (key() checked it): appended without the object's own
    // lookup, which scans every member.
    Json::object_t& members = top.container->get_ref<Json::object_t&>();
    members.emplace_back(top.key, std::move(value));
    return &members.back().second;
  }

  bool add(Json&& value) {
    place(std::move(value));
    return true;
  }

  bool open(Json&& container, bool isArray) {
    if (frames_.size() == kMaxJsonDepth) {
      schemaError_ = SchemaError{pathOfOpenContainers(),
                                 "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
      return false;
    }
    const std::size_t index = frames_.empty() ? 0 : frames_.back().nextIndex;
    Json* slot = place(std::move(container));
    if (!frames_.empty() && frames_.back().isArray) {
      frames_.back().nextIndex = index;  // counted again when the container closes
    }
    frames_.push_back(Frame{slot, isArray, 0, {}, {}});
    return true;
  }

  bool close() {
    frames_.pop_back();
    if (!frames_.empty() && frames_.back().isArray) {
      ++frames_.back().nextIndex;
    }
    return true;
  }

  // Path of the innermost open container: every enclosing frame names the
  // element it is in (its current key or index).
  std::string pathOfOpenContainers() const {
    std::string path;
    for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
      const Frame& frame = frames_[i];
      path = frame.isArray ? joinIndex(path, frame.nextIndex) : joinKey(path, frame.key);
    }
    return path;
  }

  Json& root_;
  std::vector<Frame> frames_;
  SchemaError schemaError_;
  SyntaxError syntaxError_{0, {}};
};

// nlohmann's syntax messages read "[json.exception.parse_error.101] parse
// error at line L, column C: syntax error while parsing value - <what>[; last
// read: '<text>'][; expected <token>]"; keep "syntax error: <what>" and the
// expectation (the text last read repeats the file with its control
// characters escaped). Other messages, such as "[json.exception.out_of_range.406]
// number overflow parsing '1e400'", lose only their tag.
std::string syntaxProblem(const std::string& message) {
  const std::size_t dash = message.find(" - ");
  if (dash == std::string::npos) {
    const std::size_t tagEnd = message.find("] ");
    return tagEnd == std::string::npos ? message : message.substr(tagEnd + 2);
  }
  std::string problem = "syntax error: " + message.substr(dash + 3);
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

std::string joinKey(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

std::string joinIndex(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

std::string describeJsonValue(const Json& value) {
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

std::string describeSyntaxError(const std::string& text, const SyntaxError& error) {
  return lineAndColumn(text, error.byte) + ": " + syntaxProblem(error.message);
}

Json parseJsonDocument(const std::string& text) {
  Json document;
  DocumentBuilder builder(document);
  if (!Json::sax_parse(text, &builder)) {
    builder.rethrow();
  }
  return document;
}

}  // namespace itinerix
