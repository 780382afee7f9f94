// Hierarchical string properties addressed by dotted keys ("conf.default.X").
// Every node has a value and a default value; a lookup gives the value when
// it is non-empty, otherwise the default. Keys are relative to the node a
// call is made on. Copy, walks and destruction use no recursion, so a tree of
// any depth is safe; a child is found by hash, in time independent of the
// number of its siblings.
#ifndef COIL_PROPERTIES_H
#define COIL_PROPERTIES_H

#include <climits>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace coil {

class Properties {
 public:
  // A root node.
  Properties(const char* key = "", const char* value = "");
  // The map's pairs, stored as defaults.
  Properties(std::map<std::string, std::string>& defaults);
  // Alternating key and value strings, stored as defaults; stops after num
  // strings or at the first key that is empty. Keys and values are trimmed.
  // Takes both profile-array forms, "const char* profile[]" (1.x) and
  // "const char* const profile[]" (2.x).
  Properties(const char* const defaults[], long num = LONG_MAX);
  Properties(const Properties& prop);
  Properties& operator=(const Properties& prop);
  virtual ~Properties();

  const char* getName() const;
  const char* getValue() const;
  const char* getDefaultValue() const;
  // Direct children, in insertion order; owned by this node.
  const std::vector<Properties*>& getLeaf() const;
  // The parent node; null for a root.
  const Properties* getRoot() const;

  // The value, or the default when the value is empty; "" for an absent key.
  const std::string& getProperty(const std::string& key) const;
  // def when the one-argument lookup gives "".
  const std::string& getProperty(const std::string& key, const std::string& def) const;
  const std::string& operator[](const std::string& key) const;
  // Creates the node if needed; its value becomes its effective value and is
  // returned for assignment.
  std::string& operator[](const std::string& key);
  const std::string& getDefault(const std::string& key) const;

  // Both return what the documented OpenRTM calls return: the previous value
  // and the new default respectively.
  std::string setProperty(const std::string& key, const std::string& value);
  std::string setDefault(const std::string& key, const std::string& value);
  void setDefaults(const char* const defaults[], long num = LONG_MAX);

  // "key: value" lines of all leaves.
  void list(std::ostream& out);
  // The rtc.conf text format: one "key: value" (or "key = value", or
  // "key value") per line, "#" and "!" comment lines, a trailing "\" joins
  // the next line. Keys and values are unescaped and trimmed; each entry is
  // stored as a set value.
  void load(std::istream& inStream);
  void save(std::ostream& out, const std::string& header);
  // "# header", then list(); load() reads it back.
  void store(std::ostream& out, const std::string& header);

  // Dotted names of all leaf nodes below this one, in insertion order.
  std::vector<std::string> propertyNames() const;
  int size() const;

  Properties* findNode(const std::string& key) const;
  Properties& getNode(const std::string& key);
  // False when the node already exists.
  bool createNode(const std::string& key);
  // Detaches the direct child leaf_name; the caller owns the result. Null
  // when there is no such child.
  Properties* removeNode(const char* leaf_name);
  // The direct child named key, or null.
  Properties* hasKey(const char* key) const;
  void clear();

  // Merge: for every leaf key of prop, (*this)[key] = prop[key].
  Properties& operator<<(const Properties& prop);

  // Indented tree of the nodes below rhs.
  friend std::ostream& operator<<(std::ostream& lhs, const Properties& rhs);

 private:
  Properties* child(const std::string& name) const;
  Properties& addChild(const std::string& name);
  void copyChildrenFrom(const Properties& other);

  std::string m_name;
  std::string m_value;
  std::string m_default;
  Properties* m_root;
  std::vector<std::unique_ptr<Properties>> m_children;
  std::vector<Properties*> m_leaf;                       // the same nodes, borrowed, for getLeaf()
  std::unordered_map<std::string, Properties*> m_index;  // the same nodes by name
};

}  // namespace coil

#endif  // COIL_PROPERTIES_H
