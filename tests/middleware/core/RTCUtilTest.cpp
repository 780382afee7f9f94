// The client-side helpers, against a probe host as a tool uses them.
#include <gtest/gtest.h>
#include <rtm/NVUtil.h>

#include "ProbeFixture.h"
#include "rtm/CORBA_RTCUtil.h"

namespace {

using RTCUtilTest = ProbeFixture;

// Walks the component through inactive, active and back. reset is for a component in the error
// state, so from inactive it is refused, and the component stays out of error. Handle 3 names no
// context, hence BAD_PARAMETER.
TEST_F(RTCUtilTest, StateAndTransitions) {
  ASSERT_TRUE(start());
  EXPECT_TRUE(CORBA_RTCUtil::is_existing(m_comp));
  EXPECT_TRUE(CORBA_RTCUtil::is_alive_in_default_ec(m_comp));
  EXPECT_TRUE(CORBA_RTCUtil::is_in_inactive(m_comp));
  EXPECT_EQ(CORBA_RTCUtil::activate(m_comp), RTC::RTC_OK);
  EXPECT_TRUE(CORBA_RTCUtil::is_in_active(m_comp));
  EXPECT_EQ(CORBA_RTCUtil::deactivate(m_comp), RTC::RTC_OK);
  EXPECT_EQ(CORBA_RTCUtil::reset(m_comp), RTC::PRECONDITION_NOT_MET);
  EXPECT_FALSE(CORBA_RTCUtil::is_in_error(m_comp));
  EXPECT_EQ(CORBA_RTCUtil::activate(m_comp, 3), RTC::BAD_PARAMETER);
  // Starts at a value other than the expected one, so the final comparison proves that get_state
  // wrote it. Handle 1000 fails because no participating context is attached yet.
  RTC::LifeCycleState state = RTC::ERROR_STATE;
  EXPECT_FALSE(CORBA_RTCUtil::get_state(state, m_comp, 1000));
  EXPECT_TRUE(CORBA_RTCUtil::get_state(state, m_comp));
  EXPECT_EQ(state, RTC::INACTIVE_STATE);
  RTC::ExecutionContext_var ec = CORBA_RTCUtil::get_actual_ec(m_comp);
  EXPECT_EQ(CORBA_RTCUtil::get_ec_id(m_comp, ec), 0);
}

// Participating contexts are numbered from 1000, and a handle belongs to its context until it is
// detached. Removing 1000 must leave a gap: if 1001 moved down, handles held by clients would
// point to the wrong context.
TEST_F(RTCUtilTest, ParticipatingContextsKeepTheirHandlesWhenAnEarlierOneLeaves) {
  ASSERT_TRUE(start());
  // The component's own context, attached twice as a participating one.
  ASSERT_EQ(m_comp->attach_context(m_ec), 1000);
  // The same context attached again gets a handle of its own rather than the earlier one.
  ASSERT_EQ(m_comp->attach_context(m_ec), 1001);
  ASSERT_EQ(m_comp->detach_context(1000), RTC::RTC_OK);
  RTC::ExecutionContext_var left = CORBA_RTCUtil::get_actual_ec(m_comp, 1000);
  RTC::ExecutionContext_var staying = CORBA_RTCUtil::get_actual_ec(m_comp, 1001);
  EXPECT_TRUE(CORBA::is_nil(left));
  // An assertion, because the next line calls through the reference; a nil one must end the test
  // here.
  ASSERT_FALSE(CORBA::is_nil(staying));
  EXPECT_TRUE(staying->_is_equivalent(m_ec));
}

// The default rate is that of context 0, so the 25.0 set through one helper is read back through
// the other. An unknown handle such as 9 yields -1.0 instead of an error code, while setting a
// negative rate is refused.
TEST_F(RTCUtilTest, Rates) {
  ASSERT_TRUE(start());
  EXPECT_EQ(CORBA_RTCUtil::get_default_rate(m_comp), 1000.0);
  EXPECT_EQ(CORBA_RTCUtil::set_default_rate(m_comp, 25.0), RTC::RTC_OK);
  EXPECT_EQ(CORBA_RTCUtil::get_current_rate(m_comp, 0), 25.0);
  EXPECT_EQ(CORBA_RTCUtil::get_current_rate(m_comp, 9), -1.0);
  EXPECT_EQ(CORBA_RTCUtil::set_current_rate(m_comp, 0, -1.0), RTC::BAD_PARAMETER);
  RTC::RTCList_var participants = CORBA_RTCUtil::get_participants_rtc(m_comp);
  EXPECT_EQ(participants->length(), 0u);
}

// Port names include the instance name, so a lookup needs "Probe0.out"; the bare "out" finds
// nothing and gives a nil reference.
TEST_F(RTCUtilTest, PortsByKindAndName) {
  ASSERT_TRUE(start());
  EXPECT_EQ(CORBA_RTCUtil::get_port_names(m_comp),
            (coil::vstring{"Probe0.in", "Probe0.out", "Probe0.service"}));
  EXPECT_EQ(CORBA_RTCUtil::get_inport_names(m_comp), coil::vstring{"Probe0.in"});
  EXPECT_EQ(CORBA_RTCUtil::get_outport_names(m_comp), coil::vstring{"Probe0.out"});
  EXPECT_EQ(CORBA_RTCUtil::get_svcport_names(m_comp), coil::vstring{"Probe0.service"});
  RTC::PortService_var out = CORBA_RTCUtil::get_port_by_name(m_comp, "Probe0.out");
  RTC::PortService_var none = CORBA_RTCUtil::get_port_by_name(m_comp, "out");
  EXPECT_FALSE(CORBA_RTCUtil::is_existing(RTC::RTObject::_nil()));
  ASSERT_FALSE(CORBA::is_nil(out));
  EXPECT_TRUE(CORBA::is_nil(none));
}

TEST_F(RTCUtilTest, ConnectsAndDisconnectsTwoPorts) {
  ASSERT_TRUE(start());
  RTC::PortService_var out = CORBA_RTCUtil::get_port_by_name(m_comp, "Probe0.out");
  RTC::PortService_var in = CORBA_RTCUtil::get_port_by_name(m_comp, "Probe0.in");
  RTC::PortProfile_var outProfile = out->get_port_profile();
  coil::Properties prop;
  prop.setProperty("dataport.interface_type", "corba_cdr");
  prop.setProperty("dataport.dataflow_type", "push");
  prop.setProperty("dataport.subscription_type", "flush");
  // The data type is taken from the port's own profile, so the connection request matches the port
  // without spelling the type here.
  prop.setProperty("dataport.data_type",
                   NVUtil::toString(outProfile->properties, "dataport.data_type"));
  ASSERT_EQ(CORBA_RTCUtil::connect_by_name("loop", prop, m_comp, "Probe0.out", m_comp, "Probe0.in"),
            RTC::RTC_OK);
  EXPECT_TRUE(CORBA_RTCUtil::already_connected(out, in));
  EXPECT_EQ(CORBA_RTCUtil::get_connector_names(in), coil::vstring{"loop"});
  // A connector is shared by both ports, so they report the same id for it.
  EXPECT_EQ(CORBA_RTCUtil::get_connector_ids(out), CORBA_RTCUtil::get_connector_ids(in));
  EXPECT_EQ(CORBA_RTCUtil::disconnect_connector_name(out, "loop"), RTC::RTC_OK);
  EXPECT_FALSE(CORBA_RTCUtil::already_connected(out, in));
  // Disconnecting by name needs an existing connector, so the repeat fails; disconnect_all accepts
  // a port that has none left.
  EXPECT_EQ(CORBA_RTCUtil::disconnect_connector_name(out, "loop"), RTC::BAD_PARAMETER);
  EXPECT_EQ(CORBA_RTCUtil::disconnect_all(in), RTC::RTC_OK);
}

TEST_F(RTCUtilTest, PreconnectedPortsAreConnectedAtStart) {
  // The option holds two comma-separated entries. The first connects and names its connector after
  // both ports, "Probe0.out_Probe0.in". The second names a port that does not exist: it is
  // reported on the host's standard error and does not keep the first from being made.
  ASSERT_TRUE(start(
      {"-o", "manager.components.preconnect: Probe0.out?port=Probe0.in, Probe0.x?port=Probe0.in"}));
  RTC::PortService_var out = CORBA_RTCUtil::get_port_by_name(m_comp, "Probe0.out");
  RTC::PortService_var in = CORBA_RTCUtil::get_port_by_name(m_comp, "Probe0.in");
  EXPECT_TRUE(CORBA_RTCUtil::already_connected(out, in));
  EXPECT_EQ(CORBA_RTCUtil::get_connector_names(out), coil::vstring{"Probe0.out_Probe0.in"});
  EXPECT_NE(m_host->error().find("manager.components.preconnect: no port Probe0.x"),
            std::string::npos)
      << m_host->error();
}

// Order matters: the Label is written while default is active, which is why it turns up in that
// set.
TEST_F(RTCUtilTest, ConfigurationByName) {
  ASSERT_TRUE(start());
  EXPECT_EQ(CORBA_RTCUtil::get_active_configuration_name(m_comp), "default");
  EXPECT_EQ(CORBA_RTCUtil::get_parameter_by_key(m_comp, "fast", "Speed"), "2.5");
  EXPECT_EQ(CORBA_RTCUtil::get_active_configuration(m_comp).getProperty("Label"), "none");
  EXPECT_TRUE(CORBA_RTCUtil::set_active_configuration(m_comp, "Label", "set"));
  EXPECT_EQ(CORBA_RTCUtil::get_configuration(m_comp, "default").getProperty("Label"), "set");
  // Setting a parameter in a named set also makes that set the active one, as the next line
  // checks. An unknown set name is refused.
  EXPECT_TRUE(CORBA_RTCUtil::set_configuration(m_comp, "fast", "Speed", "3.5"));
  EXPECT_EQ(CORBA_RTCUtil::get_active_configuration_name(m_comp), "fast");
  EXPECT_FALSE(CORBA_RTCUtil::set_configuration(m_comp, "nope", "Speed", "1"));
  EXPECT_EQ(CORBA_RTCUtil::get_component_profile(m_comp).getProperty("category"), "tests");
}

}  // namespace
