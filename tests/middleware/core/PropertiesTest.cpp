/*
 * Exercises coil::Properties, a tree of string nodes addressed by dotted keys, in which a node
 * carries both a value and a default. The cases build trees from string arrays, single setters or
 * text streams, then read them back through getProperty, findNode and propertyNames. Reads prefer
 * the value and fall back to the default, so several cases check getValue or getDefault separately
 * to tell which of the two was stored. Later cases cover copying, merging, removal and very deep
 * or wide trees, and end with the load and store text format.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "coil/Properties.h"
#include "support/CaseName.h"
#include "support/DottedKey.h"

namespace {

using itinerix::test::operator<<;

// A component profile in the generators' form: pairs ended by an empty key.
const char* kProfile[] = {"implementation_id",
                          "Probe",
                          "type_name",
                          "Probe",
                          "description",
                          "test component",
                          "version",
                          "1.0.0",
                          "vendor",
                          "tests",
                          "category",
                          "GlobalPlannin",
                          "activity_type",
                          "PERIODIC",
                          "kind",
                          "DataFlowComponent",
                          "max_instance",
                          "0",
                          "language",
                          "C++",
                          "lang_type",
                          "compile",
                          "conf.default.Radius",
                          "1.0",
                          "conf.default.Speed",
                          "0.5",
                          "conf.default.Factor",
                          "0.341",
                          "conf.__widget__.Radius",
                          "text",
                          "conf.__widget__.Speed",
                          "text",
                          "conf.__widget__.Factor",
                          "text",
                          "",
                          "never.read",
                          "x"};

// The count is the largest 32-bit int, so only the empty key can end the read; running past it
// would store never.read. The 17 leaves are 11 plain entries plus three under conf.default and
// three under conf.__widget__; the inner nodes are not counted.
TEST(PropertiesTest, ProfileArrayStopsAtEmptyKeyAndStoresDefaults) {
  coil::Properties profile(kProfile, 2147483647);
  EXPECT_EQ(profile.size(), 17);
  EXPECT_EQ(profile["category"], "GlobalPlannin");
  EXPECT_EQ(profile.getDefault("conf.default.Factor"), "0.341");
  // Array entries land in the default slot and leave the value empty, so a later setProperty
  // overrides them without losing them.
  EXPECT_STREQ(profile.findNode("conf.default.Factor")->getValue(), "");
  EXPECT_EQ(profile.findNode("never.read"), nullptr);
}

// Without a count the empty key is the sole end mark, so an array passed this way must contain
// one.
TEST(PropertiesTest, ProfileArrayDefaultCountReadsToTerminator) {
  coil::Properties profile(kProfile);
  EXPECT_EQ(profile.size(), 17);
}

// A const char* const array does not convert to const char**, so these constructions compile only
// while the constructor accepts pointers to const pointers.
TEST(PropertiesTest, ProfileArrayOfConstPointersAsTwoXGeneratorsWriteIt) {
  static const char* const kConstProfile[] = {"implementation_id", "Probe", "category",
                                              "GlobalPlannin", ""};
  coil::Properties profile(kConstProfile);
  coil::Properties counted(kConstProfile, 2147483647);
  EXPECT_EQ(profile.propertyNames(),
            (std::vector<std::string>{"implementation_id", "category"}));
  EXPECT_EQ(profile["category"], "GlobalPlannin");
  EXPECT_EQ(counted.propertyNames(), profile.propertyNames());
}

// The count is in strings, not pairs: 4 covers two keys with their values.
TEST(PropertiesTest, ProfileArrayHonoursCount) {
  coil::Properties profile(kProfile, 4);
  EXPECT_EQ(profile.propertyNames(), (std::vector<std::string>{"implementation_id", "type_name"}));
  // A count that ends after a key gives that key an empty value.
  coil::Properties odd(kProfile, 3);
  // Three strings are one full pair and the key type_name, which is still stored as a leaf rather
  // than dropped.
  EXPECT_EQ(odd.size(), 2);
  EXPECT_EQ(odd["type_name"], "");
}

// Blanks and tabs go from both ends only; the blank inside "0.8 m" stays.
TEST(PropertiesTest, ProfileArrayTrimsKeysAndValues) {
  const char* table[] = {"  conf.default.X \t", " 0.8 m ", ""};
  coil::Properties prop(table);
  EXPECT_EQ(prop.getDefault("conf.default.X"), "0.8 m");
}

// setProperty returns the node's own previous value, not the effective one: the first call yields
// "" although getProperty was already giving the default. Setting "" uncovers the default again.
TEST(PropertiesTest, ValueWinsOverDefaultUnlessEmpty) {
  coil::Properties prop;
  prop.setDefault("a.b", "default");
  EXPECT_EQ(prop.getProperty("a.b"), "default");
  EXPECT_EQ(prop.setProperty("a.b", "value"), "");
  EXPECT_EQ(prop.getProperty("a.b"), "value");
  EXPECT_EQ(prop.setProperty("a.b", ""), "value");
  EXPECT_EQ(prop.getProperty("a.b"), "default");
  EXPECT_EQ(prop.getProperty("missing"), "");
  EXPECT_EQ(prop.getProperty("missing", "fallback"), "fallback");
  // The fallback argument counts only when the node has neither value nor default, so the stored
  // default wins here.
  EXPECT_EQ(prop.getProperty("a.b", "fallback"), "default");
}

TEST(PropertiesTest, IndexOperatorCreatesAssignableNode) {
  coil::Properties prop;
  prop.setDefault("x.y", "d");
  // The reference shows the default at first, and writing through it sets the value. Callers can
  // therefore assign to an index expression, whether or not the key existed before.
  std::string& value = prop["x.y"];
  EXPECT_EQ(value, "d");
  value = "set";
  EXPECT_EQ(prop.getProperty("x.y"), "set");
  prop["new.key"] = "v";
  EXPECT_EQ(prop.getProperty("new.key"), "v");
  // The const reference selects the const operator[], which must answer "" for an absent key
  // without adding a node; the findNode check below proves that none was left behind.
  const coil::Properties& view = prop;
  EXPECT_EQ(view["absent"], "");
  EXPECT_EQ(prop.findNode("absent"), nullptr);
}

// Keys given to a subnode start below it: "start.buffer.length" on inport is
// "port.inport.start.buffer.length" on the whole tree.
TEST(PropertiesTest, NodesAreAddressedRelativeToTheirParent) {
  coil::Properties prop;
  prop.setProperty("port.inport.start.buffer.length", "16");
  prop.setProperty("port.inport.dataport.buffer.length", "8");
  coil::Properties& inport = prop.getNode("port.inport");
  EXPECT_EQ(inport.getProperty("start.buffer.length"), "16");
  EXPECT_EQ(inport.propertyNames(),
            (std::vector<std::string>{"start.buffer.length", "dataport.buffer.length"}));
  EXPECT_STREQ(inport.getName(), "inport");
  // getRoot gives the direct parent, here port, and not the top of the tree.
  EXPECT_EQ(inport.getRoot(), prop.findNode("port"));
  // hasKey looks at direct children and does not split dotted keys, unlike findNode.
  EXPECT_NE(inport.hasKey("start"), nullptr);
  EXPECT_EQ(inport.hasKey("start.buffer"), nullptr);
  // createNode reports false for a node that is already there, true when it made one.
  EXPECT_FALSE(prop.createNode("port.inport"));
  EXPECT_TRUE(prop.createNode("port.outport"));
}

// The order is that of insertion, not of the alphabet, so a.y precedes a.x. Giving "a" a value
// does not make it a leaf: it has children, so names and size leave it out.
TEST(PropertiesTest, PropertyNamesListLeavesInInsertionOrder) {
  coil::Properties prop;
  prop.setProperty("b", "1");
  prop.setProperty("a.y", "2");
  prop.setProperty("a.x", "3");
  prop.setProperty("a", "inner node, not a leaf");
  EXPECT_EQ(prop.propertyNames(), (std::vector<std::string>{"b", "a.y", "a.x"}));
  EXPECT_EQ(prop.size(), 3);
}

TEST(PropertiesTest, RemoveNodeHandsOverTheSubtree) {
  coil::Properties prop;
  prop.setProperty("conf.default.A", "1");
  prop.setProperty("conf.mode1.A", "2");
  // removeNode passes ownership of the detached subtree to the caller, hence the unique_ptr. The
  // subtree then has no parent, and its keys start below mode1.
  std::unique_ptr<coil::Properties> removed(prop.getNode("conf").removeNode("mode1"));
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->getProperty("A"), "2");
  EXPECT_EQ(removed->getRoot(), nullptr);
  EXPECT_EQ(prop.propertyNames(), (std::vector<std::string>{"conf.default.A"}));
  // Removing a name that is gone yields null and changes nothing.
  EXPECT_EQ(prop.getNode("conf").removeNode("mode1"), nullptr);
}

// Only the default is set for "over" in top, yet it replaces the value "old" in base. Were it
// merged as a mere default, "old" would still win on reading.
TEST(PropertiesTest, MergeOverwritesWithEffectiveValues) {
  coil::Properties base;
  base.setProperty("keep", "k");
  base.setProperty("over", "old");
  coil::Properties top;
  top.setDefault("over", "new default");
  top.setProperty("added.x", "x");
  base << top;
  EXPECT_EQ(base.getProperty("keep"), "k");
  EXPECT_EQ(base.getProperty("over"), "new default");
  EXPECT_EQ(base.getProperty("added.x"), "x");
}

TEST(PropertiesTest, CopyIsIndependentOfItsOriginal) {
  coil::Properties original(kProfile);
  coil::Properties copy(original);
  copy.setProperty("category", "changed");
  EXPECT_EQ(original.getProperty("category"), "GlobalPlannin");
  EXPECT_EQ(copy.size(), original.size());
  coil::Properties assigned;
  assigned.setProperty("stale", "1");
  // Assignment replaces the whole content instead of merging, so stale disappears, and the keys of
  // the conf subtree move up to the top.
  assigned = original.getNode("conf");
  EXPECT_EQ(assigned.getProperty("default.Speed"), "0.5");
  EXPECT_EQ(assigned.findNode("stale"), nullptr);
  // Assigning a node's own descendant to it.
  coil::Properties self;
  // The source lives inside the target, so the assignment must not destroy the old children before
  // it has taken what it needs from "a". Afterwards "b.c" is at the top.
  self.setProperty("a.b.c", "1");
  self = self.getNode("a");
  EXPECT_EQ(self.getProperty("b.c"), "1");
}

// One node per part of the key (100,000 parts overflowed the stack of the
// recursive version): no recursion on any of the operations below.
TEST(PropertiesTest, DeepTreeIsCopiedWalkedAndDestroyedWithoutRecursion) {
  // The chain has a single leaf at the bottom, so size is 1 whatever the depth. Copy, assignment,
  // merge, name listing and clear each walk it, and the destructors do so again at the end of the
  // test.
  const std::string key = itinerix::test::dottedKey(100000);
  coil::Properties prop;
  prop.setProperty(key, "bottom");
  coil::Properties copy(prop);
  coil::Properties assigned;
  assigned = copy;
  EXPECT_EQ(assigned.getProperty(key), "bottom");
  EXPECT_EQ(assigned.propertyNames(), std::vector<std::string>{key});
  EXPECT_EQ(assigned.size(), 1);
  coil::Properties merged;
  merged << assigned;
  EXPECT_EQ(merged.getProperty(key), "bottom");
  copy.clear();
  EXPECT_EQ(copy.size(), 0);
  EXPECT_EQ(prop.getProperty(key), "bottom");
}

TEST(PropertiesTest, ManySiblingsKeepInsertionOrderThroughRemoval) {
  constexpr int kSiblings = 80000;
  coil::Properties prop;
  std::vector<std::string> names;
  // Names are inserted from p80000 down to p1, so insertion order differs from numeric order.
  for (int i = kSiblings; i > 0; --i) {
    names.push_back("p" + std::to_string(i));
    prop.setProperty("list." + names.back(), std::to_string(i));
  }
  coil::Properties& list = prop.getNode("list");
  EXPECT_EQ(list.propertyNames(), names);
  EXPECT_EQ(list.getProperty("p4711"), "4711");
  std::unique_ptr<coil::Properties> removed(list.removeNode("p4711"));
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(list.hasKey("p4711"), nullptr);
  EXPECT_EQ(list.getProperty("p4711"), "");
  list.setProperty("p4711", "again");
  // p4711 sits at index 80000 - 4711 = 75289, since p80000 has index 0. Setting it again after
  // removal appends it at the end instead of reusing its old place.
  names.erase(names.begin() + (kSiblings - 4711));
  names.push_back("p4711");
  EXPECT_EQ(list.propertyNames(), names);
  const coil::Properties copy(prop);
  EXPECT_EQ(copy.findNode("list")->propertyNames(), names);
  // The std::string on the right makes this a comparison of text rather than of char pointers.
  EXPECT_EQ(copy.findNode("list")->getLeaf()[1]->getName(), std::string("p79999"));
}

// Each level indents by two blanks, starting with the children of the unnamed root. A node whose
// effective value is empty, such as "a" or "e", prints its name without a colon.
TEST(PropertiesTest, DumpIndentsEachLevelAndShowsEffectiveValues) {
  coil::Properties prop;
  prop.setProperty("a.b", "1");
  prop.setDefault("a.c", "d");
  prop.setProperty("e", "");
  std::ostringstream out;
  out << prop;
  EXPECT_EQ(out.str(), "- a\n  - b: 1\n  - c: d\n- e\n");
}

// One text to load and the value then expected under key. An empty expected value fits a key
// without value as well as one never stored, since getProperty returns "" for both.
struct LoadCase {
  const char* name;
  const char* text;
  const char* key;
  const char* expected;
};

class PropertiesLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(PropertiesLoadTest, ReadsOneEntry) {
  std::istringstream in(GetParam().text);
  coil::Properties prop;
  prop.load(in);
  EXPECT_EQ(prop.getProperty(GetParam().key), GetParam().expected);
}

// The first separator ends the key, be it a colon, an equals sign or a blank, so "a = b: c = d"
// gives a the value "b: c = d". A lone backslash at the line end joins the next line and drops its
// leading blanks; two backslashes are one literal backslash and join nothing. The last argument
// generates the test names, which must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Formats, PropertiesLoadTest,
    ::testing::Values(LoadCase{"Colon", "corba.nameservers: localhost:2809\n", "corba.nameservers",
                               "localhost:2809"},
                      LoadCase{"Equals", "a.b = c\n", "a.b", "c"},
                      LoadCase{"FirstSeparatorWins", "a = b: c = d\n", "a", "b: c = d"},
                      LoadCase{"BlankSeparator", "a.b  c d\n", "a.b", "c d"},
                      LoadCase{"KeyOnly", "lonely\n", "lonely", ""},
                      LoadCase{"SurroundingBlanksTrimmed", " \t key :\t value \t \n", "key",
                               "value"},
                      LoadCase{"HashComment", "# a: 1\na: 2\n", "a", "2"},
                      LoadCase{"BangComment", "! a: 1\n", "a", ""},
                      LoadCase{"IndentedComment", "   # a: 1\n", "a", ""},
                      LoadCase{"Continuation", "corba.args: -ORBa 1 \\\n   -ORBb 2\n", "corba.args",
                               "-ORBa 1 -ORBb 2"},
                      LoadCase{"ContinuationAtEndOfFile", "a: x\\\n", "a", "x"},
                      LoadCase{"EscapedBackslashIsNoContinuation", "a: x\\\\\nb: y\n", "a", "x\\"},
                      LoadCase{"EscapedColonInKey", "a\\:b: c\n", "a:b", "c"},
                      LoadCase{"EscapeSequences", "a: x\\ty\n", "a", "x\ty"},
                      LoadCase{"CarriageReturns", "a: b\r\nc: d\r\n", "c", "d"},
                      LoadCase{"LastEntryWins", "a: 1\na: 2\n", "a", "2"},
                      LoadCase{"NoFinalNewline", "a: 1", "a", "1"}),
    itinerix::test::CaseName());

// An entry whose key is empty is dropped, as are blank lines. Unlike the array constructor, load
// fills the value itself, which getValue shows.
TEST(PropertiesTest, LoadStoresSetValuesAndSkipsEmptyKeys) {
  std::istringstream in(": orphan\n\n\nx: 1\n");
  coil::Properties prop;
  prop.load(in);
  EXPECT_EQ(prop.propertyNames(), (std::vector<std::string>{"x"}));
  EXPECT_STREQ(prop.findNode("x")->getValue(), "1");
}

// The values hold characters that the format treats specially. Written bare, the final backslash
// of d would be read as a line continuation and be lost, so store has to escape what load
// unescapes.
TEST(PropertiesTest, StoreReadsBackThroughLoad) {
  coil::Properties original;
  original.setProperty("a.b", "with: colon");
  original.setProperty("c", "tab\there");
  original.setProperty("d", "trailing backslash\\");
  std::ostringstream out;
  original.store(out, "header");
  // The header becomes a comment line of 2 + 6 + 1 = 9 characters, which load then skips.
  EXPECT_EQ(out.str().substr(0, 9), "# header\n");
  std::istringstream in(out.str());
  coil::Properties copy;
  copy.load(in);
  for (const std::string& key : original.propertyNames())
    EXPECT_EQ(copy[key], original[key]) << key;
  EXPECT_EQ(copy.size(), original.size());
}

}  // namespace
