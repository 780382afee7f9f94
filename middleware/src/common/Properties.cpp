#include "coil/Properties.h"

#include <istream>
#include <ostream>

#include "coil/stringutil.h"

namespace coil {
namespace {

const std::string& emptyString() {
  static const std::string empty;
  return empty;
}

// Key path components; "a.b.c" -> {a, b, c}.
vstring keyPath(const std::string& key) {
  vstring path;
  std::string::size_type begin = 0;
  for (;;) {
    const std::string::size_type dot = key.find('.', begin);
    path.push_back(key.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin));
    if (dot == std::string::npos) return path;
    begin = dot + 1;
  }
}

std::string cString(const char* text) { return text ? text : ""; }

// The first unescaped ':' or '=' separates key and value; without one, the
// first unescaped blank does; without that, the whole line is the key.
void splitKeyValue(const std::string& line, std::string& key, std::string& value) {
  std::string::size_type separator = std::string::npos;
  for (std::string::size_type i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
    } else if (line[i] == ':' || line[i] == '=') {
      separator = i;
      break;
    }
  }
  if (separator == std::string::npos) {
    for (std::string::size_type i = 0; i < line.size(); ++i) {
      if (line[i] == '\\') {
        ++i;
      } else if (line[i] == ' ' || line[i] == '\t') {
        separator = i;
        break;
      }
    }
  }
  key = line.substr(0, separator);
  value = separator == std::string::npos ? std::string() : line.substr(separator + 1);
  eraseBothEndsBlank(key);
  eraseBothEndsBlank(value);
  key = unescape(key);
  value = unescape(value);
  eraseBothEndsBlank(key);
  eraseBothEndsBlank(value);
}

void trimLine(std::string& line) {
  if (!line.empty() && line[line.size() - 1] == '\r') line.erase(line.size() - 1);
  eraseBothEndsBlank(line);
}

bool endsWithContinuation(const std::string& line) {
  return !line.empty() && line[line.size() - 1] == '\\' && !isEscaped(line, line.size() - 1);
}

}  // namespace

Properties::Properties(const char* key, const char* value)
    : m_name(cString(key)), m_value(cString(value)), m_root(nullptr) {}

Properties::Properties(std::map<std::string, std::string>& defaults) : m_root(nullptr) {
  for (const auto& entry : defaults) setDefault(entry.first, entry.second);
}

Properties::Properties(const char* const defaults[], long num) : m_root(nullptr) {
  setDefaults(defaults, num);
}

Properties::Properties(const Properties& prop)
    : m_name(prop.m_name), m_value(prop.m_value), m_default(prop.m_default), m_root(nullptr) {
  copyChildrenFrom(prop);
}

Properties& Properties::operator=(const Properties& prop) {
  if (this == &prop) return *this;
  // Copy first: prop may be one of our own descendants.
  Properties copy(prop);
  clear();
  m_name = copy.m_name;
  m_value = copy.m_value;
  m_default = copy.m_default;
  copyChildrenFrom(copy);
  return *this;
}

Properties::~Properties() = default;

const char* Properties::getName() const { return m_name.c_str(); }
const char* Properties::getValue() const { return m_value.c_str(); }
const char* Properties::getDefaultValue() const { return m_default.c_str(); }
const std::vector<Properties*>& Properties::getLeaf() const { return m_leaf; }
const Properties* Properties::getRoot() const { return m_root; }

const std::string& Properties::getProperty(const std::string& key) const {
  const Properties* node = findNode(key);
  if (node == nullptr) return emptyString();
  return node->m_value.empty() ? node->m_default : node->m_value;
}

const std::string& Properties::getProperty(const std::string& key, const std::string& def) const {
  const std::string& value = getProperty(key);
  return value.empty() ? def : value;
}

const std::string& Properties::operator[](const std::string& key) const { return getProperty(key); }

std::string& Properties::operator[](const std::string& key) {
  Properties& node = getNode(key);
  if (node.m_value.empty()) node.m_value = node.m_default;
  return node.m_value;
}

const std::string& Properties::getDefault(const std::string& key) const {
  const Properties* node = findNode(key);
  return node == nullptr ? emptyString() : node->m_default;
}

std::string Properties::setProperty(const std::string& key, const std::string& value) {
  Properties& node = getNode(key);
  std::string previous = node.m_value;
  node.m_value = value;
  return previous;
}

std::string Properties::setDefault(const std::string& key, const std::string& value) {
  getNode(key).m_default = value;
  return value;
}

void Properties::setDefaults(const char* const defaults[], long num) {
  if (defaults == nullptr) return;
  for (long i = 0; i < num; i += 2) {
    if (defaults[i] == nullptr || defaults[i][0] == '\0') break;
    std::string key(defaults[i]);
    // A count that ends after a key leaves that key without a value.
    std::string value(i + 1 < num && defaults[i + 1] != nullptr ? defaults[i + 1] : "");
    eraseBothEndsBlank(key);
    eraseBothEndsBlank(value);
    setDefault(key, value);
  }
}

void Properties::list(std::ostream& out) {
  for (const std::string& key : propertyNames())
    out << key << ": " << escape(getProperty(key)) << '\n';
}

void Properties::load(std::istream& inStream) {
  std::string pending;
  std::string line;
  bool continued = false;
  while (std::getline(inStream, line)) {
    trimLine(line);
    if (!continued && (line.empty() || line[0] == '#' || line[0] == '!')) continue;
    continued = endsWithContinuation(line);
    if (continued) line.erase(line.size() - 1);
    pending += line;
    if (continued) continue;
    std::string key;
    std::string value;
    splitKeyValue(pending, key, value);
    pending.clear();
    if (!key.empty()) setProperty(key, value);
  }
  if (!pending.empty()) {
    std::string key;
    std::string value;
    splitKeyValue(pending, key, value);
    if (!key.empty()) setProperty(key, value);
  }
}

void Properties::save(std::ostream& out, const std::string& header) { store(out, header); }

void Properties::store(std::ostream& out, const std::string& header) {
  out << "# " << header << '\n';
  list(out);
}

std::vector<std::string> Properties::propertyNames() const {
  std::vector<std::string> names;
  for (const Properties* node : m_leaf) node->collectLeafNames(node->m_name, names);
  return names;
}

int Properties::size() const { return static_cast<int>(propertyNames().size()); }

Properties* Properties::findNode(const std::string& key) const {
  if (key.empty()) return nullptr;
  const Properties* node = this;
  for (const std::string& name : keyPath(key)) {
    node = node->child(name);
    if (node == nullptr) return nullptr;
  }
  return const_cast<Properties*>(node);
}

Properties& Properties::getNode(const std::string& key) {
  Properties* node = this;
  if (key.empty()) return *node;
  for (const std::string& name : keyPath(key)) {
    Properties* next = node->child(name);
    node = next != nullptr ? next : &node->addChild(name);
  }
  return *node;
}

bool Properties::createNode(const std::string& key) {
  if (key.empty() || findNode(key) != nullptr) return false;
  getNode(key);
  return true;
}

Properties* Properties::removeNode(const char* leaf_name) {
  const std::string name(cString(leaf_name));
  for (size_t i = 0; i < m_children.size(); ++i) {
    if (m_children[i]->m_name != name) continue;
    Properties* removed = m_children[i].release();
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
    m_leaf.erase(m_leaf.begin() + static_cast<std::ptrdiff_t>(i));
    removed->m_root = nullptr;
    return removed;
  }
  return nullptr;
}

Properties* Properties::hasKey(const char* key) const { return child(cString(key)); }

void Properties::clear() {
  m_leaf.clear();
  m_children.clear();
}

Properties& Properties::operator<<(const Properties& prop) {
  for (const std::string& key : prop.propertyNames()) (*this)[key] = prop[key];
  return *this;
}

std::ostream& operator<<(std::ostream& lhs, const Properties& rhs) {
  for (const Properties* node : rhs.m_leaf) node->dump(lhs, 0);
  return lhs;
}

Properties* Properties::child(const std::string& name) const {
  for (const auto& node : m_children) {
    if (node->m_name == name) return node.get();
  }
  return nullptr;
}

Properties& Properties::addChild(const std::string& name) {
  m_children.push_back(std::make_unique<Properties>(name.c_str()));
  Properties* node = m_children.back().get();
  node->m_root = this;
  m_leaf.push_back(node);
  return *node;
}

void Properties::copyChildrenFrom(const Properties& other) {
  for (const auto& source : other.m_children) {
    Properties& copy = addChild(source->m_name);
    copy.m_value = source->m_value;
    copy.m_default = source->m_default;
    copy.copyChildrenFrom(*source);
  }
}

void Properties::collectLeafNames(const std::string& prefix,
                                  std::vector<std::string>& names) const {
  if (m_children.empty()) {
    names.push_back(prefix);
    return;
  }
  for (const auto& node : m_children) node->collectLeafNames(prefix + "." + node->m_name, names);
}

void Properties::dump(std::ostream& out, int depth) const {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << "- " << m_name;
  const std::string& value = m_value.empty() ? m_default : m_value;
  if (!value.empty()) out << ": " << value;
  out << '\n';
  for (const auto& node : m_children) node->dump(out, depth + 1);
}

}  // namespace coil
