/*
 * Turns arbitrary octets into a CORBA name/value list and hands it to either the connector profile
 * check or the SDO configuration servant. The list is built once, and the code then decides from
 * the list alone whether it had to be refused, and compares that with what the layer did. An
 * accepted profile is read back through coil::Properties, and a refused set must leave the stored
 * sets and bound parameters as they were. The encoder at the end writes the same layout that the
 * reader decodes, so a change to one needs the same change in the other.
 */
#include "PropertiesFuzzInput.h"

#include <rtm/NVUtil.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "ByteReader.h"
#include "Violations.h"
#include "common/InputLimits.h"
#include "core/SdoConfiguration.h"
#include "ports/ConnectorProfileCheck.h"
#include "support/DottedKey.h"

namespace itinerix {
namespace fuzz {

// Octets, in order:
//   mode (bit 0: a set of the default configuration instead of a profile);
//   for a profile, its port count (u16 mod 300, nil references); the entry
//   count, the entries, then a count of copies of the last entry (each count
//   a u8, or 255 and a u16). Per entry:
//     name kind (mod 3): literal (u8 length, octets) | dotted key (u16 parts)
//       | the previous entry's name
//     value kind (mod 3): literal string (u8 length, octets) | a long string
//       (selector mod 3: 1 MiB | 1 MiB + 1 | u16 octets) | a long, not a string
//   Names and values together stay within kBudget octets (past it, dotted
//   keys and long strings come out empty and repeats stop), so that one
//   input cannot make gigabytes.
namespace {

// This is 3145728 octets. Two values of 1 MiB + 1 fit (2097154), a third would exceed it by 3.
constexpr std::size_t kBudget = std::size_t{3} << 20;
constexpr std::uint8_t kLongCount = 255;

// Lengths at the bound and past it, or any up to 64 KiB.
std::size_t longValueLength(ByteReader& in) {
  // The modulo maps every selector octet to a case, so no input is rejected as malformed.
  switch (in.u8() % 3) {
    case 0:
      return RTC::detail::kMaxStringLength;
    case 1:
      return RTC::detail::kMaxStringLength + 1;
    default:
      return in.u16();
  }
}

// Most counts are small; kLongCount announces a u16.
std::size_t readCount(ByteReader& in) {
  const std::uint8_t count = in.u8();
  return count == kLongCount ? in.u16() : count;
}

void writeCount(ByteWriter& out, std::size_t count) {
  // 255 itself has to take the long form, because a lone 255 is the marker: 254 is written as one
  // octet, 255 as 255 and then a u16 of 255. Counts above 65535 do not fit the layout.
  if (count < kLongCount) {
    out.u8(static_cast<std::uint8_t>(count));
    return;
  }
  out.u8(kLongCount);
  out.u16(static_cast<std::uint16_t>(count));
}

// The text can contain zero octets. The callers pass it on through c_str(), so the CORBA string
// ends at the first of them.
std::string literal(ByteReader& in) {
  std::string text(in.u8(), '\0');
  for (char& c : text) c = static_cast<char>(in.u8());
  return text;
}

struct Entry {
  std::string name;
  CORBA::Any value;
};

// One allocation for the whole list: growing it entry by entry would copy it
// each time.
SDOPackage::NVList toList(const std::vector<Entry>& entries) {
  SDOPackage::NVList list;
  list.length(static_cast<CORBA::ULong>(entries.size()));
  for (CORBA::ULong i = 0; i < list.length(); ++i) {
    // The list element takes ownership of the duplicate and frees it.
    list[i].name = CORBA::string_dup(entries[i].name.c_str());
    list[i].value = entries[i].value;
  }
  return list;
}

SDOPackage::NVList readList(ByteReader& in) {
  std::vector<Entry> entries;
  std::size_t spent = 0;
  // All or nothing: a request that does not fit returns 0 and charges nothing, so a smaller one
  // later may still succeed. Literals are not charged when read, since their size is paid for by
  // the input's own octets.
  const auto affordable = [&spent](std::size_t octets) {
    if (spent + octets > kBudget) return std::size_t{0};
    spent += octets;
    return octets;
  };
  const std::size_t count = readCount(in);
  std::string name;
  for (std::size_t i = 0; i < count; ++i) {
    switch (in.u8() % 3) {
      case 0:
        name = literal(in);
        break;
      case 1: {
        const std::size_t parts = in.u16();
        // A key of n one-letter parts needs n letters and n - 1 dots, charged as 2n. For 65 parts
        // 130 octets are charged and halving gives 65 back; if they do not fit, the key has 0
        // parts.
        name = test::dottedKey(affordable(2 * parts) / 2);
        break;
      }
      default:
        // For the first entry there is no previous name, so it stays empty.
        break;  // the previous name again
    }
    CORBA::Any value;
    switch (in.u8() % 3) {
      case 0:
        // Inserting a const char* into an Any copies the string, so the temporary may go at the
        // end of the statement.
        value <<= literal(in).c_str();
        break;
      case 1:
        value <<= std::string(affordable(longValueLength(in)), 'v').c_str();
        break;
      default:
        value <<= static_cast<CORBA::Long>(in.i32());
        break;
    }
    entries.push_back(Entry{name, value});
  }
  const std::size_t repeats = readCount(in);
  for (std::size_t i = 0; i < repeats && !entries.empty(); ++i) {
    // The copy keeps the string alive that value points to, since extraction from an Any leaves
    // ownership with the Any.
    const Entry previous = entries.back();
    const char* value = nullptr;
    const std::size_t octets =
        previous.name.size() + ((previous.value >>= value) ? std::strlen(value) : 0);
    // An unaffordable copy returns 0 and ends the repeats. With the name "v" and a value of
    // 1048576 octets, the value is charged first and each copy costs 1048577: one copy brings the
    // total to 2097153, a second would reach 3145730 and is not made. A copy of size 0 passes, so
    // only the u16 count limits those.
    if (affordable(octets) != octets) break;
    entries.push_back(previous);
  }
  return toList(entries);
}

// The bounds as stated, checked independently of the layer's own code.
bool breaksABound(const SDOPackage::NVList& list) {
  if (list.length() > RTC::detail::kMaxProperties) return true;
  for (CORBA::ULong i = 0; i < list.length(); ++i) {
    const std::string name(list[i].name.in());
    // Parts are dots plus one, so an empty name counts as one part and "a..b" as three.
    std::size_t parts = 1;
    for (char c : name) parts += c == '.' ? 1 : 0;
    if (name.size() > RTC::detail::kMaxKeyLength || parts > RTC::detail::kMaxKeyDepth) return true;
    const char* value = nullptr;
    if ((list[i].value >>= value) && std::string(value).size() > RTC::detail::kMaxStringLength)
      return true;
  }
  return false;
}

bool holdsANonString(const SDOPackage::NVList& list) {
  for (CORBA::ULong i = 0; i < list.length(); ++i) {
    const char* value = nullptr;
    if (!(list[i].value >>= value)) return true;
  }
  return false;
}

// Expects a list that was accepted. For a repeated name the last string value is the one that must
// read back, so later entries overwrite earlier ones in the map.
void checkReadBack(Violations& v, const SDOPackage::NVList& list) {
  const coil::Properties prop = NVUtil::toProperties(list);
  std::unordered_map<std::string, std::string> last;
  for (CORBA::ULong i = 0; i < list.length(); ++i) {
    const char* value = nullptr;
    if (list[i].value >>= value) last[list[i].name.in()] = value;
  }
  for (const auto& entry : last) {
    // An entry without a name is left out of the read-back comparison.
    if (!entry.first.empty())
      v.expect(prop.getProperty(entry.first) == entry.second, "a value does not read back");
  }
  const std::vector<std::string> names = prop.propertyNames();
  v.expect(prop.size() == static_cast<int>(names.size()), "size() is not the number of leaves");
  const coil::Properties copy(prop);
  v.expect(copy.propertyNames() == names, "a copy lost or reordered leaves");
  coil::Properties merged;
  // Merging into an empty object must reproduce the same leaves in the same order.
  merged << prop;
  v.expect(merged.propertyNames() == names, "a merge lost or reordered leaves");
  std::ostringstream dump;
  // The text is not compared; this only runs the output operator over the accepted names and
  // values.
  dump << prop;
}

void runConnectorProfile(Violations& v, ByteReader& in) {
  RTC::ConnectorProfile profile;
  profile.name = CORBA::string_dup("fuzz");
  profile.connector_id = CORBA::string_dup("fuzz");
  // Gives 0 to 299 ports, which reaches both sides of the port bound: 257 stays 257, 300 becomes
  // 0.
  profile.ports.length(in.u16() % 300);
  for (CORBA::ULong i = 0; i < profile.ports.length(); ++i)
    profile.ports[i] = RTC::PortService::_nil();
  profile.properties = readList(in);
  const bool refused = !RTC::ports::connectorProfileProblem(profile).empty();
  const bool expected =
      profile.ports.length() > RTC::detail::kMaxConnectorPorts || breaksABound(profile.properties);
  // One comparison catches both errors, and the value of refused picks the message: refused
  // without cause, or accepted beyond a bound.
  v.expect(refused == expected, refused ? "a profile within the bounds was refused"
                                        : "a profile beyond the bounds was accepted");
  if (!refused) checkReadBack(v, profile.properties);
}

struct Parameters {
  double velocity = 0;
  double radius = 0;
  double constB = 0;
  std::string label;
};

void runConfigurationSet(Violations& v, ByteReader& in) {
  auto admin = std::make_shared<RTC::ConfigAdmin>();
  Parameters bound;
  // The defaults here are repeated as numbers in the check after a refusal, so the two places must
  // be changed together.
  admin->bindParameter("RobotVelocity", bound.velocity, "0.5");
  admin->bindParameter("RobotSafetyRadius", bound.radius, "1.0");
  admin->bindParameter("ConstB", bound.constB, "0.341");
  admin->bindParameter("Label", bound.label, "none");
  RTC::core::SdoConfiguration configuration(admin);
  const std::vector<std::string> setsBefore = admin->getConfigurationSets().propertyNames();
  SDOPackage::ConfigurationSet set;
  set.id = CORBA::string_dup("default");
  set.description = CORBA::string_dup("");
  set.configuration_data = readList(in);
  bool refused = false;
  try {
    configuration.set_configuration_set_values(set);
    // Reached only if the values were accepted. Another exception than InvalidParameter is not
    // caught and leaves the function.
    configuration.activate_configuration_set(set.id);
  } catch (const SDOPackage::InvalidParameter&) {
    refused = true;
  }
  // Called after a refusal as well, so that a value wrongly kept by the servant would reach the
  // bound variables and show in the check below.
  admin->update();
  // A set holds strings only: any other value refuses it too.
  const bool expected =
      breaksABound(set.configuration_data) || holdsANonString(set.configuration_data);
  v.expect(refused == expected, refused ? "a set within the bounds was refused"
                                        : "a set beyond the bounds was accepted");
  if (refused) {
    // Compares the names only; a changed value would have to show in the bound parameters.
    v.expect(admin->getConfigurationSets().propertyNames() == setsBefore,
             "a refused set was stored");
    v.expect(bound.velocity == 0.5 && bound.radius == 1.0 && bound.constB == 0.341 &&
                 bound.label == "none",
             "a refused set changed a parameter");
  }
}

}  // namespace

std::vector<std::string> runPropertiesInput(const std::uint8_t* data, std::size_t size) {
  Violations v;
  ByteReader in(data, size);
  // Only the lowest bit decides, so 3 selects a set and 2 a profile.
  if (in.u8() & 1) {
    runConfigurationSet(v, in);
  } else {
    runConnectorProfile(v, in);
  }
  return v.take();
}

// Encodes one list for runPropertiesInput. Two ports and the entry "p" = "1" with repeatLast 9999
// become mode 0, u16 2, count 1, then 0, 1, 'p' for the name, 0, 1, '1' for the value, and finally
// 255 and u16 9999.
std::vector<std::uint8_t> propertiesInput(bool configurationSet, std::uint16_t ports,
                                          const std::vector<ListEntry>& entries,
                                          std::uint16_t repeatLast) {
  ByteWriter out;
  out.u8(configurationSet ? 1 : 0);
  if (!configurationSet) out.u16(ports);
  writeCount(out, entries.size());
  for (const ListEntry& e : entries) {
    if (e.parts > 0) {
      out.u8(1);
      out.u16(e.parts);
    } else {
      out.u8(0);
      // The length has a single octet, so names and literal values must not exceed 255 octets.
      out.u8(static_cast<std::uint8_t>(e.name.size()));
      for (char c : e.name) out.u8(static_cast<std::uint8_t>(c));
    }
    // The order of these tests sets the precedence: a non-string beats valueBytes, which beats the
    // bound flags, and a literal value is written only if none of them applies.
    if (!e.stringValue) {
      out.u8(2);
      out.i32(7);
    } else if (e.valueBytes > 0) {
      out.u8(1);
      out.u8(2);
      out.u16(static_cast<std::uint16_t>(e.valueBytes));
    } else if (e.atTheValueBound || e.pastTheValueBound) {
      out.u8(1);
      // The selectors match longValueLength: 0 for the bound, 1 for one octet more.
      out.u8(e.atTheValueBound ? 0 : 1);
    } else {
      out.u8(0);
      out.u8(static_cast<std::uint8_t>(e.value.size()));
      for (char c : e.value) out.u8(static_cast<std::uint8_t>(c));
    }
  }
  writeCount(out, repeatLast);
  return out.data();
}

std::vector<NamedInput> propertiesSeeds() {
  const std::vector<ListEntry> data = {{"dataport.interface_type", 0, "corba_cdr"},
                                       {"dataport.dataflow_type", 0, "push"},
                                       {"dataport.subscription_type", 0, "flush"},
                                       {"dataport.data_type", 0, "TimedPose2DSeq"},
                                       {"dataport.inport.buffer.length", 0, "8"}};
  const std::vector<ListEntry> service = {
      {"port.port_type", 0, "CorbaPort"},
      {"port.ZUV::AreaInfoService.AreaInfoService", 0, "IOR:010000"}};
  // All of these are strings within the bounds, so the set must be accepted although "1e308" and
  // "nan" are unusual numbers.
  const std::vector<ListEntry> parameters = {{"RobotVelocity", 0, "0.8"},
                                             {"RobotSafetyRadius", 0, "1e308"},
                                             {"ConstB", 0, "nan"},
                                             {"Label", 0, "x"}};
  return {{"data-profile", propertiesInput(false, 2, data)},
          {"service-profile", propertiesInput(false, 1, service)},
          {"configuration-set", propertiesInput(true, 0, parameters)}};
}

}  // namespace fuzz
}  // namespace itinerix
