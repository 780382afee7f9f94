// Ports registered by components hosted in a manager process, connected by
// this process as a tool connects them. Talker and Listener share the host,
// so their connections run through the same connect path as collocated
// calls.
#include <gtest/gtest.h>

// clang-format off
#include <rtm/idl/BasicDataTypeSkel.h>
#include <rtm/InPort.h>
// clang-format on

#include <memory>

#include "OrbEnvironment.h"
#include "PeerProcess.h"
#include "PortTestSupport.h"
#include "rtm/NVUtil.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

using porttest::connectorCount;
using porttest::dataProps;
using porttest::stringValue;

// The port of comp whose profile name is name; nil when there is none.
RTC::PortService_ptr portNamed(RTC::RTObject_ptr comp, const char* name) {
  RTC::PortServiceList_var ports = comp->get_ports();
  for (CORBA::ULong i = 0; i < ports->length(); ++i) {
    RTC::PortProfile_var profile = ports[i]->get_port_profile();
    if (std::string(profile->name) == name) return RTC::PortService::_duplicate(ports[i]);
  }
  return RTC::PortService::_nil();
}

// The host process with Talker0 and Listener0, given extra manager options.
std::unique_ptr<porttest::PeerProcess> startHost(const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args{"-o", "naming.enable: NO", "-o", "corba.endpoints: 127.0.0.1:",
                                "-o", "exec_cxt.periodic.rate: 200"};
  args.insert(args.end(), extra.begin(), extra.end());
  return std::make_unique<porttest::PeerProcess>(PORT_COMPONENT_HOST_EXECUTABLE, testorb::orb(),
                                                 args);
}

std::string advertisedType(RTC::PortService_ptr port) {
  RTC::PortProfile_var profile = port->get_port_profile();
  return stringValue(profile->properties, "dataport.data_type");
}

// rtcon copies the source port's data type into the connector and refuses
// unless it is a substring of the destination's.
bool rtconAccepts(RTC::PortService_ptr source, RTC::PortService_ptr destination) {
  return advertisedType(destination).find(advertisedType(source)) != std::string::npos;
}

class ComponentPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    m_host = startHost(extraArgs());
    CORBA::Object_var talker = m_host->object("Talker0");
    CORBA::Object_var listener = m_host->object("Listener0");
    m_talker = RTC::RTObject::_narrow(talker);
    m_listener = RTC::RTObject::_narrow(listener);
  }

  void activate(RTC::RTObject_ptr comp) {
    RTC::ExecutionContextList_var ecs = comp->get_owned_contexts();
    ASSERT_EQ(ecs->length(), 1u);
    ASSERT_EQ(ecs[0]->activate_component(comp), RTC::RTC_OK);
  }

  virtual std::vector<std::string> extraArgs() const { return {}; }

  std::unique_ptr<porttest::PeerProcess> m_host;
  RTC::RTObject_var m_talker;
  RTC::RTObject_var m_listener;
};

TEST_F(ComponentPorts, AreListedOnTheComponentProfileWithTheirStandardProperties) {
  RTC::ComponentProfile_var profile = m_listener->get_component_profile();
  std::vector<std::string> names;
  for (CORBA::ULong i = 0; i < profile->port_profiles.length(); ++i) {
    names.emplace_back(profile->port_profiles[i].name.in());
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"Listener0.in", "Listener0.echo", "Listener0.service"}));
  EXPECT_EQ(stringValue(profile->port_profiles[0].properties, "port.port_type"), "DataInPort");
  EXPECT_EQ(stringValue(profile->port_profiles[1].properties, "dataport.data_type"), "TimedString");
  EXPECT_EQ(stringValue(profile->port_profiles[2].properties, "port.port_type"), "CorbaPort");
  EXPECT_TRUE(profile->port_profiles[0].owner->_is_equivalent(m_listener));
}

TEST_F(ComponentPorts, DataAndServiceConnectionsWorkBetweenComponentsOfOneProcess) {
  RTC::PortService_var talkerOut = portNamed(m_talker, "Talker0.out");
  RTC::PortService_var listenerIn = portNamed(m_listener, "Listener0.in");
  RTC::PortService_var echo = portNamed(m_listener, "Listener0.echo");
  RTC::PortService_var provider = portNamed(m_talker, "Talker0.service");
  RTC::PortService_var consumer = portNamed(m_listener, "Listener0.service");

  RTC::ConnectorProfile data =
      porttest::profile({talkerOut.in(), listenerIn.in()}, dataProps("new", "TimedString"));
  ASSERT_EQ(talkerOut->connect(data), RTC::RTC_OK);
  RTC::ConnectorProfile service =
      porttest::profile({consumer.in(), provider.in()}, {{"port.port_type", "CorbaPort"}});
  ASSERT_EQ(consumer->connect(service), RTC::RTC_OK);
  RTC::TimedString echoed{};
  RTC::InPort<RTC::TimedString> ours("echoed", echoed);
  RTC::ConnectorProfile back =
      porttest::profile({echo.in(), ours.getPortRef()}, dataProps("flush", "TimedString"));
  ASSERT_EQ(echo->connect(back), RTC::RTC_OK);

  activate(m_talker);
  activate(m_listener);
  ASSERT_TRUE(porttest::eventually([&] {
    while (ours.isNew()) ours.read();
    return std::string(echoed.data.in()).find(" / areas 30") != std::string::npos;
  })) << echoed.data.in();
  EXPECT_EQ(std::string(echoed.data.in()).compare(0, 5, "tick "), 0);

  // The listener exits: its ports disconnect everything they held.
  EXPECT_EQ(m_listener->exit(), RTC::RTC_OK);
  EXPECT_TRUE(porttest::eventually([&] {
    return connectorCount(talkerOut) == 0u && connectorCount(provider) == 0u &&
           connectorCount(ours.getPortRef()) == 0u;
  }));
}

struct StyleCase {
  const char* name;
  const char* style;     // the host's dataport.data_type_style
  const char* expected;  // what its TimedString ports advertise
  bool rtconFromPeer;    // rtcon connects the peer's OutPort to the host's InPort
};

// The host with one data type style, and a peer process whose ports
// advertise repository ids as OpenRTM-aist 1.1 and later do.
class DataTypeStyle : public ComponentPorts, public ::testing::WithParamInterface<StyleCase> {
 protected:
  std::vector<std::string> extraArgs() const override {
    return {"-o", std::string("dataport.data_type_style: ") + GetParam().style};
  }
};

TEST_P(DataTypeStyle, AppliesToEveryDataPortAndPeersConnectInEitherForm) {
  porttest::PeerProcess peer(PORT_PEER_EXECUTABLE, testorb::orb(), {"--repository-ids"});
  RTC::PortService_var peerIn = peer.port("textIn");
  RTC::PortService_var peerOut = peer.port("textOut");
  RTC::PortService_var talkerOut = portNamed(m_talker, "Talker0.out");
  RTC::PortService_var listenerIn = portNamed(m_listener, "Listener0.in");
  RTC::PortService_var echo = portNamed(m_listener, "Listener0.echo");
  for (RTC::PortService_ptr port : {talkerOut.in(), listenerIn.in(), echo.in()})
    EXPECT_EQ(advertisedType(port), GetParam().expected);
  EXPECT_EQ(advertisedType(peerOut), "IDL:RTC/TimedString:1.0");
  EXPECT_TRUE(rtconAccepts(talkerOut, peerIn));
  EXPECT_EQ(rtconAccepts(peerOut, listenerIn), GetParam().rtconFromPeer);

  // Talker -> peer (echoes) -> Listener -> this process, each connector
  // carrying its source port's type as rtcon sends it.
  const auto connect = [](RTC::PortService_ptr from, RTC::PortService_ptr to) {
    RTC::ConnectorProfile connector = porttest::profile(
        {from, to}, dataProps("flush", advertisedType(from).c_str()), "stylecheck");
    return from->connect(connector);
  };
  ASSERT_EQ(connect(talkerOut, peerIn), RTC::RTC_OK);
  ASSERT_EQ(connect(peerOut, listenerIn), RTC::RTC_OK);
  RTC::TimedString echoed{};
  RTC::InPort<RTC::TimedString> ours("echoed", echoed);
  ASSERT_EQ(connect(echo, ours.getPortRef()), RTC::RTC_OK);
  activate(m_talker);
  activate(m_listener);
  ASSERT_TRUE(porttest::eventually([&] {
    while (ours.isNew()) ours.read();
    return std::string(echoed.data.in()).compare(0, 5, "tick ") == 0;
  })) << echoed.data.in();
}

INSTANTIATE_TEST_SUITE_P(
    Styles, DataTypeStyle,
    ::testing::Values(StyleCase{"Names", "name", "TimedString", false},
                      StyleCase{"RepositoryIds", "repository_id", "IDL:RTC/TimedString:1.0", true}),
    itinerix::test::CaseName());

}  // namespace
