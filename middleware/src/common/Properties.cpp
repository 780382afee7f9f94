/*
 * Implements a tree of named nodes, each with a value and a default, addressed by dotted keys.
 * Lookups go through findNode, which adds nothing, while setters go through getNode, which creates
 * missing nodes on the way. m_children owns the child nodes; m_leaf and m_index hold plain
 * pointers to the same nodes for ordered listing and lookup by name, so all three must change
 * together. Listing, counting and printing share walk, which, like copying and clearing, keeps its
 * own stack instead of recursing, so a deep tree cannot exhaust the call stack.
 */
#include "coil/Properties.h"

#include <istream>
#include <ostream>
#include <utility>

#include "PropertiesText.h"
#include "coil/stringutil.h"

namespace coil {
namespace {

// The getters return references, so the empty result must be an object that outlives the call.
const std::string& emptyString() {
  static const std::string empty;
  return empty;
}

// Key path components; "a.b.c" -> {a, b, c}.
vstring keyPath(const std::string& key) {
  // Empty components are kept: "a..b" gives a, an empty name and b. An empty key would give one
  // empty name, so findNode and getNode handle that case before calling this.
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

// Visits every node below root, depth first in insertion order, with its
// dotted name relative to root and its depth (0 for root's children). The
// name is one string grown and cut as the walk goes down and up, so a walk
// costs the size of the tree plus what visit does with the names.
template <class Visit>
void walk(const Properties& root, Visit visit) {
  struct Frame {
    const Properties* node;
    size_t next;
    size_t nameLength;  // of the name before this node's part was added
  };
  std::vector<Frame> stack{{&root, 0, 0}};
  std::string name;
  while (!stack.empty()) {
    Frame& top = stack.back();
    const std::vector<Properties*>& children = top.node->getLeaf();
    if (top.next == children.size()) {
      // Cuts the name back to the parent's. With a.b and a.c, the frame of b recorded length 1, so
      // "a.b" shrinks to "a" and the next sibling makes it "a.c".
      name.resize(top.nameLength);
      stack.pop_back();
      continue;
    }
    // next is advanced before the push below, because push_back may reallocate the stack and leave
    // top dangling.
    const Properties* node = children[top.next++];
    const size_t nameLength = name.size();
    const size_t depth = stack.size() - 1;
    if (depth > 0) name += '.';
    name += node->getName();
    visit(*node, name, depth);
    stack.push_back({node, 0, nameLength});
  }
}

bool isLeaf(const Properties& node) { return node.getLeaf().empty(); }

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
  // m_root is not assigned: the node keeps its own place in whatever tree it belongs to.
  m_name = copy.m_name;
  m_value = copy.m_value;
  m_default = copy.m_default;
  copyChildrenFrom(copy);
  return *this;
}

Properties::~Properties() { clear(); }

const char* Properties::getName() const { return m_name.c_str(); }
const char* Properties::getValue() const { return m_value.c_str(); }
const char* Properties::getDefaultValue() const { return m_default.c_str(); }
const std::vector<Properties*>& Properties::getLeaf() const { return m_leaf; }
const Properties* Properties::getRoot() const { return m_root; }

// An empty value counts as unset and lets the default show through. A key without a node gives an
// empty string, so callers cannot tell the two apart here; findNode can.
const std::string& Properties::getProperty(const std::string& key) const {
  const Properties* node = findNode(key);
  if (node == nullptr) return emptyString();
  return node->m_value.empty() ? node->m_default : node->m_value;
}

// The result may refer to def itself, so a caller that passes a temporary must copy the result
// within the same expression.
const std::string& Properties::getProperty(const std::string& key, const std::string& def) const {
  const std::string& value = getProperty(key);
  return value.empty() ? def : value;
}

const std::string& Properties::operator[](const std::string& key) const { return getProperty(key); }

// Copies the default into an empty value first, so the caller edits the text a read would have
// shown. Once copied, a later setDefault no longer shows through for this key.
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

// num counts strings, not pairs, and a null or empty key ends the list early. For {"a", "1", "b"}
// with num 3, a gets the default 1 and b an empty one.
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

// Merges into the tree: keys that the text lacks keep their values, and the last of repeated keys
// wins. Entries without a key are skipped because getNode maps an empty key to this node, whose
// own value would be overwritten.
void Properties::load(std::istream& inStream) {
  detail::PropertiesTextReader reader(inStream);
  detail::TextEntry entry;
  while (reader.next(entry)) {
    if (!entry.key.empty()) setProperty(entry.key, entry.value);
  }
}

void Properties::save(std::ostream& out, const std::string& header) { store(out, header); }

void Properties::store(std::ostream& out, const std::string& header) {
  out << "# " << header << '\n';
  list(out);
}

// Only nodes without children count as properties: after setting a.b, the result names "a.b" but
// not "a".
std::vector<std::string> Properties::propertyNames() const {
  std::vector<std::string> names;
  walk(*this, [&names](const Properties& node, const std::string& name, size_t) {
    if (isLeaf(node)) names.push_back(name);
  });
  return names;
}

int Properties::size() const {
  int leaves = 0;
  walk(*this, [&leaves](const Properties& node, const std::string&, size_t) {
    if (isLeaf(node)) ++leaves;
  });
  return leaves;
}

// Null for an empty key, unlike getNode, which returns this node for it. The cast lets const and
// non-const callers share one lookup.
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

// Takes the name of a direct child, not a dotted path. Ownership passes to the caller, who must
// delete the returned node.
Properties* Properties::removeNode(const char* leaf_name) {
  const auto found = m_index.find(cString(leaf_name));
  if (found == m_index.end()) return nullptr;
  Properties* removed = found->second;
  m_index.erase(found);
  for (size_t i = 0; i < m_children.size(); ++i) {
    if (m_children[i].get() != removed) continue;
    // Gives up ownership before the erase, which would otherwise delete the node being returned.
    // The same index fits m_leaf because addChild appends to both vectors.
    m_children[i].release();
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
    m_leaf.erase(m_leaf.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  removed->m_root = nullptr;
  return removed;
}

// Looks at direct children only; a dot in key is not treated as a path.
Properties* Properties::hasKey(const char* key) const { return child(cString(key)); }

// Detaches every node below before deleting it, so that no destructor
// deletes more than one level.
void Properties::clear() {
  std::vector<std::unique_ptr<Properties>> pending = std::move(m_children);
  m_children.clear();
  m_leaf.clear();
  m_index.clear();
  while (!pending.empty()) {
    std::unique_ptr<Properties> node = std::move(pending.back());
    pending.pop_back();
    // The children move to pending before node is deleted at the end of this pass, so its
    // destructor finds nothing left below it.
    for (auto& below : node->m_children) pending.push_back(std::move(below));
    node->m_children.clear();
    node->m_leaf.clear();
    node->m_index.clear();
  }
}

// Reads prop through getProperty, so a default in prop arrives here as a plain value.
Properties& Properties::operator<<(const Properties& prop) {
  for (const std::string& key : prop.propertyNames()) (*this)[key] = prop[key];
  return *this;
}

std::ostream& operator<<(std::ostream& lhs, const Properties& rhs) {
  walk(rhs, [&lhs](const Properties& node, const std::string&, size_t depth) {
    lhs << std::string(depth * 2, ' ') << "- " << node.getName();
    const char* value = node.getValue()[0] != '\0' ? node.getValue() : node.getDefaultValue();
    if (value[0] != '\0') lhs << ": " << value;
    lhs << '\n';
  });
  return lhs;
}

Properties* Properties::child(const std::string& name) const {
  const auto found = m_index.find(name);
  return found == m_index.end() ? nullptr : found->second;
}

// The name must not be in use among the children: getNode checks this first, and copyChildrenFrom
// starts from a target without children.
Properties& Properties::addChild(const std::string& name) {
  m_children.push_back(std::make_unique<Properties>(name.c_str()));
  Properties* node = m_children.back().get();
  node->m_root = this;
  m_leaf.push_back(node);
  m_index.emplace(name, node);
  return *node;
}

void Properties::copyChildrenFrom(const Properties& other) {
  std::vector<std::pair<const Properties*, Properties*>> pending{{&other, this}};
  while (!pending.empty()) {
    const Properties* source = pending.back().first;
    Properties* target = pending.back().second;
    pending.pop_back();
    // All children of one node are added in a single pass, so siblings keep their order even
    // though the stack takes the last node first.
    for (const auto& below : source->m_children) {
      Properties& copy = target->addChild(below->m_name);
      copy.m_value = below->m_value;
      copy.m_default = below->m_default;
      pending.emplace_back(below.get(), &copy);
    }
  }
}

}  // namespace coil
