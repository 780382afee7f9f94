/*
 * Checks the NVUtil helpers for name/value lists: lookup, string queries, conversion to and from
 * coil::Properties, appending and dumping. Most tests take a fresh list from sampleList(), so
 * changes made by one never reach another. That list mixes a string with a number and a flag,
 * which lets the tests show how functions meant for strings treat other values.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "rtm/NVUtil.h"

namespace {

SDOPackage::NVList sampleList() {
  SDOPackage::NVList nv;
  nv.length(3);
  nv[0] = NVUtil::newNV("dataport.interface_type", "corba_cdr");
  nv[1] = NVUtil::newNV("dataport.buffer.length", CORBA::Long(8));
  nv[2] = NVUtil::newNVBool("flag", true);
  return nv;
}

TEST(NVUtilTest, FindsEntriesByName) {
  const SDOPackage::NVList nv = sampleList();
  EXPECT_EQ(NVUtil::find_index(nv, "dataport.buffer.length"), 1);
  EXPECT_EQ(NVUtil::find_index(nv, "absent"), -1);
  CORBA::Long length = 0;
  // Extraction from an Any succeeds only if the type matches, so this also shows that the entry
  // was stored as a CORBA::Long.
  EXPECT_TRUE(NVUtil::find(nv, "dataport.buffer.length") >>= length);
  EXPECT_EQ(length, 8);
  // An absent name gives an empty Any, whose type is tk_null, and no exception.
  CORBA::TypeCode_var type = NVUtil::find(nv, "absent").type();
  EXPECT_EQ(type->kind(), CORBA::tk_null);
}

TEST(NVUtilTest, StringQueriesIgnoreOtherValueTypes) {
  const SDOPackage::NVList nv = sampleList();
  EXPECT_TRUE(NVUtil::isString(nv, "dataport.interface_type"));
  EXPECT_FALSE(NVUtil::isString(nv, "dataport.buffer.length"));
  EXPECT_FALSE(NVUtil::isString(nv, "absent"));
  EXPECT_TRUE(NVUtil::isStringValue(nv, "dataport.interface_type", "corba_cdr"));
  EXPECT_FALSE(NVUtil::isStringValue(nv, "dataport.interface_type", "direct"));
  EXPECT_EQ(NVUtil::toString(nv, "dataport.interface_type"), "corba_cdr");
  // A value that is not a string also gives "", so only isString() tells it from an empty string.
  EXPECT_EQ(NVUtil::toString(nv, "flag"), "");
}

TEST(NVUtilTest, PropertiesRoundTripAsStrings) {
  coil::Properties prop;
  prop.setProperty("port.port_type", "DataInPort");
  // A value set only as a default must be copied like one set explicitly, hence two entries.
  prop.setDefault("dataport.data_type", "TimedString");
  SDOPackage::NVList nv;
  NVUtil::copyFromProperties(nv, prop);
  ASSERT_EQ(nv.length(), 2u);
  EXPECT_EQ(NVUtil::toString(nv, "dataport.data_type"), "TimedString");
  coil::Properties back = NVUtil::toProperties(nv);
  EXPECT_EQ(back.getProperty("port.port_type"), "DataInPort");
  EXPECT_EQ(back.getProperty("dataport.data_type"), "TimedString");
}

TEST(NVUtilTest, CopyToPropertiesSkipsNonStrings) {
  coil::Properties prop;
  NVUtil::copyToProperties(prop, sampleList());
  EXPECT_EQ(prop.propertyNames(), (std::vector<std::string>{"dataport.interface_type"}));
}

TEST(NVUtilTest, AppendStringValueAddsNewEntriesOnce) {
  SDOPackage::NVList nv = sampleList();
  EXPECT_TRUE(NVUtil::appendStringValue(nv, "dataport.interface_type", "direct"));
  // The repeated call reports success but adds nothing: the value stays "corba_cdr,direct".
  EXPECT_TRUE(NVUtil::appendStringValue(nv, "dataport.interface_type", "direct"));
  EXPECT_EQ(NVUtil::toString(nv, "dataport.interface_type"), "corba_cdr,direct");
  EXPECT_TRUE(NVUtil::appendStringValue(nv, "new.key", "v"));
  EXPECT_EQ(NVUtil::toString(nv, "new.key"), "v");
  // A number cannot be extended as a string, so the call is refused.
  EXPECT_FALSE(NVUtil::appendStringValue(nv, "dataport.buffer.length", "9"));
}

TEST(NVUtilTest, AppendConcatenatesLists) {
  SDOPackage::NVList dest = sampleList();
  NVUtil::append(dest, sampleList());
  EXPECT_EQ(dest.length(), 6u);
  // Index 3 is the first entry of the appended list, after the three already there.
  EXPECT_STREQ(dest[3].name, "dataport.interface_type");
}

TEST(NVUtilTest, DumpWritesOneLinePerEntry) {
  std::ostringstream out;
  NVUtil::dump(out, sampleList());
  // Entries that are not strings keep their line with a placeholder, whereas copyToProperties
  // leaves them out.
  EXPECT_EQ(out.str(),
            "dataport.interface_type: corba_cdr\n"
            "dataport.buffer.length: <not a string>\n"
            "flag: <not a string>\n");
}

}  // namespace
