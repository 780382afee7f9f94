#ifndef ITINERIX_TOOLS_MAPFILE_JSONDOCUMENT_H
#define ITINERIX_TOOLS_MAPFILE_JSONDOCUMENT_H

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace itinerix {

using Json = nlohmann::ordered_json;

// A problem with the content at a JSON path such as "areas[3].links[0].p2"
// (empty for the top level).
struct SchemaError {
  std::string path;
  std::string problem;
};

// Where reading stopped (1-based byte offset) and nlohmann's message.
struct SyntaxError {
  std::size_t byte;
  std::string message;
};

std::string joinKey(const std::string& path, const std::string& key);
std::string joinIndex(const std::string& path, std::size_t index);

// A value as messages name it: "an object", "the string \"1,1\"", "3.5", ...
std::string describeJsonValue(const Json& value);

// "line:column: problem" for a syntax error in text, without nlohmann's tags
// and without its echo of the text last read.
std::string describeSyntaxError(const std::string& text, const SyntaxError& error);

// The document in file order. Throws SyntaxError, or SchemaError for a
// duplicate key, which a parsed document could not show any more.
Json parseJsonDocument(const std::string& text);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPFILE_JSONDOCUMENT_H
