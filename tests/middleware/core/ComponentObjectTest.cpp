// The component object as a tool sees it: profile, interfaces, execution
// context and lifecycle, driven through CORBA on a probe host process.
#include <gtest/gtest.h>
#include <rtm/NVUtil.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ProbeFixture.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

using ComponentObjectTest = ProbeFixture;

// Ports are checked by index, so their order (in, out, service) is part of the expectation, and
// get_ports() must list them in the same order as the profile. Each port name carries the instance
// name as prefix. The SDO type is answered with the description, not with type_name.
TEST_F(ComponentObjectTest, ProfileComesFromTheFactoryProfile) {
  ASSERT_TRUE(start());
  RTC::ComponentProfile_var profile = m_comp->get_component_profile();
  EXPECT_STREQ(profile->instance_name, "Probe0");
  EXPECT_STREQ(profile->type_name, "Probe");
  EXPECT_STREQ(profile->description, "core test component");
  EXPECT_STREQ(profile->version, "1.0.0");
  EXPECT_STREQ(profile->vendor, "itinerix-tests");
  EXPECT_STREQ(profile->category, "tests");
  EXPECT_TRUE(CORBA::is_nil(profile->parent));
  // Stops the test before the indexed reads below if a port is absent.
  ASSERT_EQ(profile->port_profiles.length(), 3u);
  EXPECT_STREQ(profile->port_profiles[0].name, "Probe0.in");
  EXPECT_STREQ(profile->port_profiles[1].name, "Probe0.out");
  EXPECT_STREQ(profile->port_profiles[2].name, "Probe0.service");
  EXPECT_EQ(NVUtil::toString(profile->port_profiles[0].properties, "port.port_type"), "DataInPort");
  EXPECT_EQ(NVUtil::toString(profile->port_profiles[1].properties, "port.port_type"),
            "DataOutPort");
  EXPECT_EQ(NVUtil::toString(profile->port_profiles[2].properties, "port.port_type"), "CorbaPort");
  EXPECT_TRUE(profile->port_profiles[0].owner->_is_equivalent(m_comp));
  RTC::PortServiceList_var ports = m_comp->get_ports();
  ASSERT_EQ(ports->length(), 3u);
  EXPECT_TRUE(ports[1]->_is_equivalent(profile->port_profiles[1].port_ref));
  EXPECT_TRUE(m_host->waitForOutput("ports: again refused\n"));
  EXPECT_EQ(NVUtil::toString(profile->properties, "conf.default.Speed"), "0.5");
  EXPECT_EQ(NVUtil::toString(profile->properties, "instance_name"), "Probe0");
  EXPECT_EQ(NVUtil::toString(profile->properties, "exec_cxt.periodic.type"),
            "ExtTrigExecutionContext");
  CORBA::String_var id = m_comp->get_sdo_id();
  CORBA::String_var type = m_comp->get_sdo_type();
  EXPECT_STREQ(id, "Probe0");
  EXPECT_STREQ(type, "core test component");
}

// Listing what a component does not have gives empty lists, while asking for one entry by an
// unknown name throws InvalidParameter. Monitoring is refused as a whole with
// InterfaceNotImplemented.
TEST_F(ComponentObjectTest, SdoPartAnswersLikeAPlainComponent) {
  ASSERT_TRUE(start());
  SDOPackage::OrganizationList_var owned = m_comp->get_owned_organizations();
  SDOPackage::OrganizationList_var member = m_comp->get_organizations();
  SDOPackage::ServiceProfileList_var services = m_comp->get_service_profiles();
  SDOPackage::NVList_var status = m_comp->get_status_list();
  EXPECT_EQ(owned->length(), 0u);
  EXPECT_EQ(member->length(), 0u);
  EXPECT_EQ(services->length(), 0u);
  EXPECT_EQ(status->length(), 0u);
  EXPECT_THROW(m_comp->get_monitoring(), SDOPackage::InterfaceNotImplemented);
  EXPECT_THROW(m_comp->get_service_profile("x"), SDOPackage::InvalidParameter);
  EXPECT_THROW(m_comp->get_status("x"), SDOPackage::InvalidParameter);
}

struct IsACase {
  const char* name;
  const char* id;
  bool expected;
};

// Joins the probe host fixture with the table, so each row starts a host of its own.
class ComponentIsATest : public ProbeFixture, public ::testing::WithParamInterface<IsACase> {};

TEST_P(ComponentIsATest, AnswersForEveryBaseInterface) {
  ASSERT_TRUE(start());
  EXPECT_EQ(m_comp->_is_a(GetParam().id), GetParam().expected) << GetParam().id;
}

// DataFlowComponent appears under two ids with different prefixes, and both must be accepted. The
// last two rows expect false, so an object that says yes to everything fails.
INSTANTIATE_TEST_SUITE_P(
    RepositoryIds, ComponentIsATest,
    ::testing::Values(
        IsACase{"RTObject", "IDL:omg.org/RTC/RTObject:1.0", true},
        IsACase{"LightweightRTObject", "IDL:omg.org/RTC/LightweightRTObject:1.0", true},
        IsACase{"ComponentAction", "IDL:omg.org/RTC/ComponentAction:1.0", true},
        IsACase{"DataFlowComponentAction", "IDL:omg.org/RTC/DataFlowComponentAction:1.0", true},
        IsACase{"RtcDataFlowComponent", "IDL:omg.org/RTC/DataFlowComponent:1.0", true},
        IsACase{"OpenRtmDataFlowComponent", "IDL:openrtm.aist.go.jp/OpenRTM/DataFlowComponent:1.0",
                true},
        IsACase{"SDO", "IDL:org.omg/SDOPackage/SDO:1.0", true},
        IsACase{"SDOSystemElement", "IDL:org.omg/SDOPackage/SDOSystemElement:1.0", true},
        IsACase{"FsmParticipantAction", "IDL:omg.org/RTC/FsmParticipantAction:1.0", false},
        IsACase{"MultiModeComponentAction", "IDL:omg.org/RTC/MultiModeComponentAction:1.0", false}),
    itinerix::test::CaseName());

// The rate is given with a space after the colon and must still arrive as the number 250 and as
// the text "250". An unknown handle such as 7 gives a nil reference, not an exception. The context
// names the component as its owner and does not list it among the participants, and its kind is
// PERIODIC although it is an externally triggered one.
TEST_F(ComponentObjectTest, OwnedContextHasHandleZero) {
  ASSERT_TRUE(start({"-o", "exec_cxt.periodic.rate: 250"}));
  EXPECT_EQ(m_comp->get_context_handle(m_ec), 0);
  EXPECT_TRUE(m_comp->is_alive(m_ec));
  RTC::ExecutionContext_var first = m_comp->get_context(0);
  RTC::ExecutionContext_var unknown = m_comp->get_context(7);
  EXPECT_TRUE(first->_is_equivalent(m_ec));
  EXPECT_TRUE(CORBA::is_nil(unknown));
  RTC::ExecutionContextList_var participating = m_comp->get_participating_contexts();
  EXPECT_EQ(participating->length(), 0u);
  EXPECT_TRUE(m_ec->_is_a("IDL:openrtm.aist.go.jp/OpenRTM/ExtTrigExecutionContextService:1.0"));
  EXPECT_TRUE(m_ec->is_running());
  EXPECT_EQ(m_ec->get_kind(), RTC::PERIODIC);
  EXPECT_EQ(m_ec->get_rate(), 250.0);
  RTC::ExecutionContextProfile_var profile = m_ec->get_profile();
  EXPECT_EQ(profile->kind, RTC::PERIODIC);
  EXPECT_EQ(profile->rate, 250.0);
  EXPECT_TRUE(profile->owner->_is_equivalent(m_comp));
  EXPECT_EQ(profile->participants.length(), 0u);
  EXPECT_EQ(NVUtil::toString(profile->properties, "periodic.rate"), "250");
}

// One thread looks up a handle while this one attaches and detaches the context 500 times, so
// lookups overlap with changes to the component's contexts. What a lookup returns during the churn
// is left open; it just must not throw. Once the last attachment is gone, the handle must give
// nil.
TEST_F(ComponentObjectTest, ContextLookupsWhileContextsLeaveStayValid) {
  ASSERT_TRUE(start());
  std::atomic<bool> churning{true};
  std::atomic<int> lookupFailures{0};
  std::thread looker([&] {
    while (churning) {
      try {
        RTC::ExecutionContext_var ec = m_comp->get_context(1000);
      } catch (const CORBA::Exception&) {
        ++lookupFailures;
        // Ends the thread at the first failure, so it does not keep calling a host that may have
        // died.
        return;
      }
    }
  });
  int churnFailures = 0;
  for (int i = 0; i < 500 && churnFailures == 0; ++i) {
    // Exceptions are caught here because one leaving the test body would destroy a joinable
    // std::thread, which terminates the whole test program.
    try {
      const RTC::ExecutionContextHandle_t handle = m_comp->attach_context(m_ec);
      if (m_comp->detach_context(handle) != RTC::RTC_OK) ++churnFailures;
    } catch (const CORBA::Exception&) {
      ++churnFailures;
    }
  }
  // Must come before join(), since the looker leaves its loop on this flag unless a call fails.
  churning = false;
  looker.join();
  EXPECT_EQ(churnFailures, 0);
  EXPECT_EQ(lookupFailures, 0);
  RTC::ExecutionContext_var gone = m_comp->get_context(1000);
  EXPECT_TRUE(CORBA::is_nil(gone));
}

// Each refused request is tried in a state that does not allow it and must leave the state as it
// was. The exact event list then proves that the refusals called nothing on the component. The
// number after an event fits the context handle: 0 for the owned context, and -1 for onInitialize.
TEST_F(ComponentObjectTest, TransitionsFollowTheLifecycle) {
  ASSERT_TRUE(start());
  EXPECT_EQ(state(), RTC::INACTIVE_STATE);
  EXPECT_EQ(m_ec->deactivate_component(m_comp), RTC::PRECONDITION_NOT_MET);
  EXPECT_EQ(m_ec->reset_component(m_comp), RTC::PRECONDITION_NOT_MET);
  EXPECT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  EXPECT_EQ(state(), RTC::ACTIVE_STATE);
  EXPECT_EQ(m_ec->activate_component(m_comp), RTC::PRECONDITION_NOT_MET);
  tick();
  EXPECT_EQ(state(), RTC::ACTIVE_STATE);
  EXPECT_EQ(m_ec->deactivate_component(m_comp), RTC::RTC_OK);
  EXPECT_EQ(state(), RTC::INACTIVE_STATE);
  EXPECT_EQ(events(), (std::vector<std::string>{"onInitialize -1", "onStartup 0", "onActivated 0",
                                                "onDeactivated 0"}));
  EXPECT_TRUE(m_host->waitForOutput("cycle: 1 "));
}

// Asking for the state of something unknown is no error and gives CREATED_STATE, whereas changing
// it gives BAD_PARAMETER. The unchecked narrow is needed to get a non-nil stranger: a checked one
// would find that the context is no component and return nil.
TEST_F(ComponentObjectTest, ForeignComponentsAreNotParticipants) {
  ASSERT_TRUE(start());
  EXPECT_EQ(m_ec->get_component_state(RTC::LightweightRTObject::_nil()), RTC::CREATED_STATE);
  // The context object itself is a reference that is no participant.
  RTC::LightweightRTObject_var stranger = RTC::LightweightRTObject::_unchecked_narrow(m_ec);
  EXPECT_EQ(m_ec->get_component_state(stranger), RTC::CREATED_STATE);
  EXPECT_EQ(m_ec->activate_component(stranger), RTC::BAD_PARAMETER);
  EXPECT_EQ(m_ec->remove_component(stranger), RTC::BAD_PARAMETER);
}

struct FailureCase {
  const char* name;
  const char* mode;
  const char* logged;  // expected on standard error ("" always matches)
};

class ExecuteFailureTest : public ProbeFixture,
                           public ::testing::WithParamInterface<FailureCase> {};

// The mode is set before activation, so the first cycle already fails. Returning an error and
// throwing must lead to the same events, with onDeactivated ahead of onAborting; the throw must
// also be logged. From the error state only the reset is accepted, and it leads to inactive, so
// the component has to be activated anew.
TEST_P(ExecuteFailureTest, MovesToErrorUntilReset) {
  ASSERT_TRUE(start());
  setParameter("Mode", GetParam().mode);
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  tick();
  EXPECT_EQ(state(), RTC::ERROR_STATE);
  tick();  // on_error only; the process lives on
  EXPECT_EQ(state(), RTC::ERROR_STATE);
  EXPECT_EQ(m_ec->deactivate_component(m_comp), RTC::PRECONDITION_NOT_MET);
  EXPECT_EQ(m_ec->activate_component(m_comp), RTC::PRECONDITION_NOT_MET);
  EXPECT_EQ(m_ec->reset_component(m_comp), RTC::RTC_OK);
  EXPECT_EQ(state(), RTC::INACTIVE_STATE);
  EXPECT_EQ(events(), (std::vector<std::string>{"onInitialize -1", "onStartup 0", "onActivated 0",
                                                "onDeactivated 0", "onAborting 0", "onReset 0"}));
  EXPECT_NE(m_host->error().find(GetParam().logged), std::string::npos) << m_host->error();
  // The second tick must not execute again. The space after the number keeps a text such as
  // "cycle: 20" from matching.
  EXPECT_EQ(m_host->output().find("cycle: 2 "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ExecuteFailureTest,
    ::testing::Values(FailureCase{"ErrorResult", "error", ""},
                      FailureCase{"Exception", "throw",
                                  "onExecute threw std::runtime_error: probe failure"}),
    itinerix::test::CaseName());

// The context already runs after start(), so starting it again is refused, as is stopping it
// twice. Stopping and restarting show as onShutdown and a second onStartup. The single onActivated
// at the end belongs to the last request; a replay of the refused one would add another or appear
// earlier.
TEST_F(ComponentObjectTest, StoppedContextRunsNoTransitions) {
  ASSERT_TRUE(start());
  EXPECT_EQ(m_ec->start(), RTC::PRECONDITION_NOT_MET);
  EXPECT_EQ(m_ec->stop(), RTC::RTC_OK);
  EXPECT_FALSE(m_ec->is_running());
  EXPECT_EQ(m_ec->stop(), RTC::PRECONDITION_NOT_MET);
  // Refused, and not carried out later behind its caller's back.
  EXPECT_EQ(m_ec->activate_component(m_comp), RTC::RTC_ERROR);
  EXPECT_EQ(state(), RTC::INACTIVE_STATE);
  EXPECT_EQ(m_ec->start(), RTC::RTC_OK);
  tick();  // a cycle runs after every transition asked before it
  EXPECT_EQ(state(), RTC::INACTIVE_STATE);
  EXPECT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  EXPECT_EQ(state(), RTC::ACTIVE_STATE);
  EXPECT_EQ(events(), (std::vector<std::string>{"onInitialize -1", "onStartup 0", "onShutdown 0",
                                                "onStartup 0", "onActivated 0"}));
}

// Zero and negative rates are refused and leave the rate at 1000, which the host has when no
// override is given. The callback is awaited in the host's output, because that text can arrive
// after set_rate() has returned.
TEST_F(ComponentObjectTest, RateChangesReachTheComponent) {
  ASSERT_TRUE(start());
  EXPECT_EQ(m_ec->set_rate(0.0), RTC::BAD_PARAMETER);
  EXPECT_EQ(m_ec->set_rate(-5.0), RTC::BAD_PARAMETER);
  EXPECT_EQ(m_ec->get_rate(), 1000.0);
  EXPECT_EQ(m_ec->set_rate(20.0), RTC::RTC_OK);
  EXPECT_EQ(m_ec->get_rate(), 20.0);
  EXPECT_TRUE(m_host->waitForOutput("event: onRateChanged 0"));
}

// An active component refuses finalize(), but exit() takes it through the whole way down:
// deactivation, shutdown, finalisation and destruction, after which runManager returns.
TEST_F(ComponentObjectTest, ExitFinalisesAndEndsTheProcess) {
  ASSERT_TRUE(start());
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  EXPECT_EQ(m_comp->finalize(), RTC::PRECONDITION_NOT_MET);
  EXPECT_EQ(m_comp->exit(), RTC::RTC_OK);
  // Waiting for the process comes before events(), so the lines printed during shutdown are there
  // to be compared; exit() itself may return earlier.
  EXPECT_EQ(m_host->wait(), 0);
  EXPECT_EQ(events(), (std::vector<std::string>{"onInitialize -1", "onStartup 0", "onActivated 0",
                                                "onDeactivated 0", "onShutdown 0", "onFinalize -1",
                                                "destroyed", "runManager returned"}));
}

}  // namespace
