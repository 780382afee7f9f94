// Service ports in one process: a provider and a consumer exchange an
// object reference through the connector profile.
#include <gtest/gtest.h>
#include <rtm/CorbaPort.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "AreaInfoServant.h"
#include "OrbEnvironment.h"
#include "PortTestSupport.h"
#include "support/CaseName.h"

namespace {

using itinerix::test::operator<<;

using porttest::AreaInfoServant;
using porttest::connectorCount;
using porttest::LogCapture;
using porttest::Props;
using porttest::stringValue;

using AreaConsumer = RTC::CorbaConsumer<ZUV::AreaInfoService>;

// Both sides register under this name, and it also becomes part of the connector keys the tests
// read and write, such as port.ZUV::AreaInfoService.AreaInfoService.
constexpr const char* kType = "ZUV::AreaInfoService";

// Provider "Srv0.AreaInfoService" offers providerName; consumer
// "Cli0.AreaInfoService" requires consumerName.
struct ServicePair {
  // Members are destroyed in reverse order, so each port goes before the servant or consumer
  // registered with it; the ports work on those objects themselves, not on copies.
  AreaInfoServant servant{10};
  RTC::CorbaPort provider{"AreaInfoService"};
  AreaConsumer consumer;
  RTC::CorbaPort user{"AreaInfoService"};
  // The profile of the latest connect(), as that call completed it: tests take the connector id
  // and the published references from here.
  RTC::ConnectorProfile last;

  // The default names match, so the consumer finds the provider by name. Two different names, such
  // as "areainfo0" and "map", give a consumer that stays unresolved unless the connector
  // properties map it.
  explicit ServicePair(const char* providerName = "AreaInfoService",
                       const char* consumerName = "AreaInfoService") {
    coil::Properties none;
    // A nil owner lets the port live without a component; the second argument becomes the first
    // half of the port's name, giving "Srv0.AreaInfoService". The long property keys in the tests
    // start with it.
    provider.setOwner(RTC::RTObject::_nil(), "Srv0");
    user.setOwner(RTC::RTObject::_nil(), "Cli0");
    EXPECT_TRUE(provider.registerProvider(providerName, kType, servant));
    EXPECT_TRUE(user.registerConsumer(consumerName, kType, consumer));
    provider.init(none);
    user.init(none);
    provider.getPortRef();
    user.getPortRef();
  }
  // Some tests shut a port down themselves, so this is then the second shutdownPort() on the same
  // port.
  ~ServicePair() {
    user.shutdownPort();
    provider.shutdownPort();
  }

  // Connects on whichever port stands first in the list, so providerFirst changes both the order
  // of the list and the port that receives the call. The extra properties follow the port type.
  RTC::ReturnCode_t connect(const Props& extra = {}, bool providerFirst = false) {
    Props props = {{"port.port_type", "CorbaPort"}};
    props.insert(props.end(), extra.begin(), extra.end());
    last = providerFirst ? porttest::profile({provider.getPortRef(), user.getPortRef()}, props)
                         : porttest::profile({user.getPortRef(), provider.getPortRef()}, props);
    return (providerFirst ? provider.getPortRef() : user.getPortRef())->connect(last);
  }
};

TEST(CorbaPort, AdvertisesItsInterfacesAndPortType) {
  ServicePair pair;
  RTC::PortProfile_var p = pair.provider.getPortProfile();
  RTC::PortProfile_var u = pair.user.getPortProfile();
  EXPECT_STREQ(p->name, "Srv0.AreaInfoService");
  EXPECT_EQ(stringValue(p->properties, "port.port_type"), "CorbaPort");
  EXPECT_EQ(stringValue(u->properties, "port.port_type"), "CorbaPort");
  // Asserted, not just expected, because the checks below index element 0, which an empty list
  // does not have.
  ASSERT_EQ(p->interfaces.length(), 1u);
  ASSERT_EQ(u->interfaces.length(), 1u);
  EXPECT_STREQ(p->interfaces[0].instance_name, "AreaInfoService");
  EXPECT_STREQ(p->interfaces[0].type_name, kType);
  EXPECT_EQ(p->interfaces[0].polarity, RTC::PROVIDED);
  EXPECT_STREQ(u->interfaces[0].instance_name, "AreaInfoService");
  EXPECT_EQ(u->interfaces[0].polarity, RTC::REQUIRED);
}

// ServicePair has already taken the instance name on both ports. A different servant or consumer
// under that name must be turned down, and the provider's profile must still list one interface.
TEST(CorbaPort, RefusesASecondInterfaceOfTheSameInstanceName) {
  ServicePair pair;
  AreaInfoServant other(0);
  AreaConsumer otherConsumer;
  EXPECT_FALSE(pair.provider.registerProvider("AreaInfoService", kType, other));
  EXPECT_FALSE(pair.user.registerConsumer("AreaInfoService", kType, otherConsumer));
  RTC::PortProfile_var p = pair.provider.getPortProfile();
  EXPECT_EQ(p->interfaces.length(), 1u);
}

// Follows one connection through its whole life, once from each end: nil, connected but
// unreachable, reachable, unreachable again, reachable again, and nil after the disconnect.
TEST(CorbaPort, TheConsumerGetsAWorkingReferenceReachableWhileTheProviderIsActive) {
  for (bool providerFirst : {false, true}) {
    SCOPED_TRACE(providerFirst ? "connect on the provider" : "connect on the consumer");
    ServicePair pair;
    EXPECT_TRUE(CORBA::is_nil(pair.consumer.getObject()));
    ASSERT_EQ(pair.connect({}, providerFirst), RTC::RTC_OK);
    ASSERT_FALSE(CORBA::is_nil(pair.consumer.getObject()));
    // A reference that is not nil may still lead nowhere: _non_existent() asks whether an object
    // answers behind it.
    EXPECT_TRUE(pair.consumer.getObject()->_non_existent());  // provider not yet active
    pair.provider.activateInterfaces();
    EXPECT_FALSE(pair.consumer.getObject()->_non_existent());
    ZUV::TimedAreaInfo_var info = pair.consumer->getAreaInfo();
    ASSERT_EQ(info->data.length(), 2u);
    // The servant was built with 10, which comes back as the id of its first area, so this value
    // shows that the call reached that servant.
    EXPECT_EQ(info->data[0].id, 10);
    pair.provider.deactivateInterfaces();
    EXPECT_TRUE(pair.consumer.getObject()->_non_existent());
    // No reconnect happens here, so the reference the consumer already holds has to work again
    // once the provider is active.
    pair.provider.activateInterfaces();
    EXPECT_FALSE(pair.consumer.getObject()->_non_existent());  // same IOR again

    // The disconnect is made on the consumer's port, yet the provider's port must forget the
    // connector too.
    EXPECT_EQ(pair.user.getPortRef()->disconnect(pair.last.connector_id), RTC::RTC_OK);
    EXPECT_TRUE(CORBA::is_nil(pair.consumer.getObject()));
    EXPECT_EQ(connectorCount(pair.provider.getPortRef()), 0u);
  }
}

// The short key and the long key, which begins with the provider's port owner, must carry the same
// reference, so a peer that reads either one reaches the same object.
TEST(CorbaPort, PublishesTheProviderInTheNewAndTheOldForm) {
  ServicePair pair;
  ASSERT_EQ(pair.connect(), RTC::RTC_OK);
  const std::string ior =
      stringValue(pair.last.properties, "port.ZUV::AreaInfoService.AreaInfoService");
  EXPECT_EQ(ior.substr(0, 4), "IOR:");
  EXPECT_EQ(stringValue(pair.last.properties,
                        "Srv0.port.AreaInfoService.provided.ZUV::AreaInfoService.AreaInfoService"),
            ior);
}

// The property's key describes the consumer and its value describes the provider. The instance
// names "map" and "areainfo0" differ, so without this entry the consumer would stay nil, as the
// following test shows.
TEST(CorbaPort, TheNewFormMapsAConsumerToADifferentlyNamedProvider) {
  ServicePair pair("areainfo0", "map");
  ASSERT_EQ(pair.connect({{"Cli0.port.AreaInfoService.required.ZUV::AreaInfoService.map",
                           "Srv0.port.AreaInfoService.provided.ZUV::AreaInfoService.areainfo0"}}),
            RTC::RTC_OK);
  EXPECT_FALSE(CORBA::is_nil(pair.consumer.getObject()));
}

TEST(CorbaPort, AnUnmatchedConsumerStaysNilUnlessTheConnectionIsStrict) {
  {
    // Without a strictness property an unresolved consumer does not fail the connection; it is
    // just left nil.
    ServicePair pair("areainfo0", "map");
    EXPECT_EQ(pair.connect(), RTC::RTC_OK);
    EXPECT_TRUE(CORBA::is_nil(pair.consumer.getObject()));
  }
  {
    // The same mismatch under "strict" turns the result into RTC_ERROR, and neither port may keep
    // a connector from the refused attempt.
    ServicePair pair("areainfo0", "map");
    LogCapture log;
    EXPECT_EQ(pair.connect({{"port.connection.strictness", "strict"}}), RTC::RTC_ERROR);
    EXPECT_NE(log.collected().find("required ZUV::AreaInfoService.map unresolved: no provider"),
              std::string::npos);
    EXPECT_TRUE(CORBA::is_nil(pair.consumer.getObject()));
    EXPECT_EQ(connectorCount(pair.provider.getPortRef()), 0u);
    EXPECT_EQ(connectorCount(pair.user.getPortRef()), 0u);
  }
}

// The names mismatch and the connection is strict, which alone would be refused. The explicit
// value "nil" settles the question of the provider, so the connection succeeds and the consumer
// stays nil.
TEST(CorbaPort, ANilProviderValueMeansNoProvider) {
  ServicePair pair("areainfo0", "map");
  EXPECT_EQ(pair.connect({{"port.connection.strictness", "strict"},
                          {"port.ZUV::AreaInfoService.map", "nil"}}),
            RTC::RTC_OK);
  EXPECT_TRUE(CORBA::is_nil(pair.consumer.getObject()));
}

TEST(CorbaPort, ShutdownReleasesTheConsumerAndHidesTheProvider) {
  ServicePair pair;
  ASSERT_EQ(pair.connect(), RTC::RTC_OK);
  pair.provider.activateInterfaces();
  // The shutdown makes the consumer drop its reference, so the test takes one of its own to probe
  // the provider afterwards. The _duplicate() balances the release that the _var does at the end.
  CORBA::Object_var held = CORBA::Object::_duplicate(pair.consumer.getObject());
  // The consumer's port goes first, so the nil reference seen next comes from its own shutdown and
  // not from the provider's.
  pair.user.shutdownPort();
  EXPECT_TRUE(CORBA::is_nil(pair.consumer.getObject()));
  pair.provider.shutdownPort();
  EXPECT_TRUE(held->_non_existent());
}

// What the manager asks before it deletes a component: a call that outlived
// the shutdown's wait (here a reference the POA would still hold for it)
// keeps the port in use.
TEST(CorbaPort, IsIdleOnlyOnceNoCallHoldsThePortOrItsProvider) {
  ServicePair pair;
  ASSERT_EQ(pair.connect(), RTC::RTC_OK);
  pair.provider.activateInterfaces();
  pair.provider.shutdownPort();
  // The starting point: nothing extra is held after the shutdown. Each _add_ref() below must turn
  // the answer to false and its _remove_ref() must turn it back, which tests the servant's count
  // and the port's count separately.
  EXPECT_TRUE(pair.provider.isIdle());
  pair.servant._add_ref();  // a call still running on the provider
  EXPECT_FALSE(pair.provider.isIdle());
  pair.servant._remove_ref();
  EXPECT_TRUE(pair.provider.isIdle());
  pair.provider._add_ref();  // a call still running on the port itself
  EXPECT_FALSE(pair.provider.isIdle());
  pair.provider._remove_ref();
  EXPECT_TRUE(pair.provider.isIdle());
}

TEST(CorbaPort, AProfileThatListsAPortTwiceIsRefusedWithoutAChain) {
  ServicePair pair;
  RTC::PortService_ptr user = pair.user.getPortRef();
  RTC::PortService_ptr provider = pair.provider.getPortRef();
  // Three lists, each tried through connect() and notify_connect(), make six refusals on the same
  // pair of ports.
  const std::vector<std::pair<const char*, RTC::ConnectorProfile>> lists = {
      {"user twice", porttest::profile({user, user}, {})},
      {"user again at the end", porttest::profile({user, provider, user}, {})},
      {"provider twice", porttest::profile({user, provider, provider}, {})}};
  for (const auto& list : lists) {
    for (bool viaConnect : {true, false}) {
      SCOPED_TRACE(std::string(list.first) + (viaConnect ? ", connect" : ", notify_connect"));
      // A copy for each run, because connect() writes into the profile it is given and the list
      // entry is used again.
      RTC::ConnectorProfile p = list.second;
      // connect() is given an empty id, while notify_connect() gets one as if a connect were
      // already under way. string_dup() is needed because the profile's string member takes
      // ownership and frees it.
      p.connector_id = CORBA::string_dup(viaConnect ? "" : "twice");
      LogCapture log;
      EXPECT_EQ(viaConnect ? user->connect(p) : user->notify_connect(p), RTC::BAD_PARAMETER);
      EXPECT_NE(log.collected().find("lists a port more than once"), std::string::npos);
      EXPECT_EQ(connectorCount(user), 0u);
      EXPECT_EQ(connectorCount(provider), 0u);
      EXPECT_TRUE(CORBA::is_nil(pair.consumer._ptr()));
    }
  }
  // After six refusals the same two ports must still accept an ordinary connection, so nothing may
  // be left over from them.
  EXPECT_EQ(pair.connect(), RTC::RTC_OK);
}

// One consumer port and two providers whose answers name them: the first
// area of "first" is 10, of "second" 20.
struct TwoProviders {
  // The ids 10 and 20 tell the providers apart: served() returns the one belonging to the servant
  // that answered.
  AreaInfoServant firstServant{10};
  AreaInfoServant secondServant{20};
  RTC::CorbaPort first{"AreaInfoService"};
  RTC::CorbaPort second{"AreaInfoService"};
  AreaConsumer consumer;
  RTC::CorbaPort user{"AreaInfoService"};

  TwoProviders() {
    coil::Properties none;
    first.setOwner(RTC::RTObject::_nil(), "Srv0");
    second.setOwner(RTC::RTObject::_nil(), "Srv1");
    user.setOwner(RTC::RTObject::_nil(), "Cli0");
    EXPECT_TRUE(first.registerProvider("AreaInfoService", kType, firstServant));
    EXPECT_TRUE(second.registerProvider("AreaInfoService", kType, secondServant));
    EXPECT_TRUE(user.registerConsumer("AreaInfoService", kType, consumer));
    // Unlike in ServicePair, the interfaces are activated at once, so the consumer can call a
    // provider as soon as it is connected.
    for (RTC::CorbaPort* port : {&first, &second, &user}) {
      port->init(none);
      port->activateInterfaces();
    }
  }
  ~TwoProviders() {
    for (RTC::CorbaPort* port : {&user, &first, &second}) port->shutdownPort();
  }

  // The connector's id; empty when refused.
  std::string connect(RTC::CorbaPort& provider, const Props& extra = {}) {
    Props props = {{"port.port_type", "CorbaPort"}};
    props.insert(props.end(), extra.begin(), extra.end());
    RTC::ConnectorProfile p = porttest::profile({user.getPortRef(), provider.getPortRef()}, props);
    // An empty string stands for a refusal, so callers must check for it before they use the id in
    // a disconnect.
    if (user.getPortRef()->connect(p) != RTC::RTC_OK) return "";
    return p.connector_id.in();
  }
  // The first area id of the provider the consumer calls; kNone while nil.
  static constexpr CORBA::Long kNone = -1;
  // Makes a real call through the consumer, so it reports who answers and not merely which
  // reference is stored. The nil check comes first because a nil reference cannot be called; -1
  // cannot be mistaken for 10 or 20.
  CORBA::Long served() {
    if (CORBA::is_nil(consumer._ptr())) return kNone;
    ZUV::TimedAreaInfo_var info = consumer->getAreaInfo();
    return info->data[0].id;
  }
};

// One row: the connectors to drop, in this order, and what served() must return afterwards.
struct DisconnectCase {
  const char* name;
  std::vector<int> disconnected;  // 0: the first connector, 1: the second
  CORBA::Long served;
};

class CorbaPortTwoConnectors : public ::testing::TestWithParam<DisconnectCase> {};

TEST_P(CorbaPortTwoConnectors, ADisconnectTakesAwayOnlyTheProviderItsConnectorBrought) {
  TwoProviders ports;
  // A braced list is evaluated from left to right, so the first provider is connected before the
  // second and ids[1] belongs to the newer connector.
  const std::string ids[] = {ports.connect(ports.first), ports.connect(ports.second)};
  ASSERT_FALSE(ids[0].empty());
  ASSERT_FALSE(ids[1].empty());
  EXPECT_EQ(ports.served(), 20);  // the newest connector's provider
  for (int which : GetParam().disconnected) {
    ASSERT_EQ(ports.user.getPortRef()->disconnect(ids[which].c_str()), RTC::RTC_OK);
  }
  EXPECT_EQ(ports.served(), GetParam().served);
}

// With {0} the newer provider keeps serving, so 20. With {1} the consumer must fall back to the
// older connector's provider, so 10. With both gone, in either order, it is nil.
INSTANTIATE_TEST_SUITE_P(
    Orders, CorbaPortTwoConnectors,
    ::testing::Values(DisconnectCase{"FirstGone_SecondServes", {0}, 20},
                      DisconnectCase{"SecondGone_FirstServesAgain", {1}, 10},
                      DisconnectCase{"BothGoneFirstFirst", {0, 1}, TwoProviders::kNone},
                      DisconnectCase{"BothGoneSecondFirst", {1, 0}, TwoProviders::kNone}),
    itinerix::test::CaseName());

TEST(CorbaPort, AConnectorWithAnUnusableProviderLeavesTheConnectedOneInPlace) {
  TwoProviders ports;
  ASSERT_FALSE(ports.connect(ports.first).empty());
  // A valid reference to a live object, but to a port and not to an area service, so it cannot be
  // narrowed to the consumer's type.
  CORBA::String_var otherType = testorb::orb()->object_to_string(ports.second.getPortRef());
  const std::vector<std::pair<const char*, Props>> unusable = {
      {"a provider of another type",
       {{"port.ZUV::AreaInfoService.AreaInfoService", otherType.in()}}},
      {"no IOR", {{"port.ZUV::AreaInfoService.AreaInfoService", "corbaloc::nowhere"}}},
  };
  for (const auto& c : unusable) {
    for (const char* strictness : {"best_effort", "strict"}) {
      SCOPED_TRACE(std::string(c.first) + ", " + strictness);
      Props props = c.second;
      props.emplace_back("port.connection.strictness", strictness);
      LogCapture log;
      // The user's port alone: nothing else publishes a provider.
      RTC::ConnectorProfile p = porttest::profile({ports.user.getPortRef()}, props);
      const RTC::ReturnCode_t result = ports.user.getPortRef()->connect(p);
      // Best effort accepts the connector although it brings no usable provider; strict refuses
      // it. In both cases the consumer must go on calling the first provider.
      EXPECT_EQ(result, std::string(strictness) == "strict" ? RTC::RTC_ERROR : RTC::RTC_OK);
      EXPECT_EQ(ports.served(), 10);
      // Dropping the accepted but useless connector must not take the first one's provider with
      // it. It also leaves a single connector for the next round.
      if (result == RTC::RTC_OK) ports.user.getPortRef()->disconnect(p.connector_id);
      EXPECT_EQ(ports.served(), 10);
    }
  }
}

// Counts the times it is asked whether it is of a type.
class CountingAreaInfoServant : public AreaInfoServant {
 public:
  using AreaInfoServant::AreaInfoServant;
  // Counts the question and then answers it as the base class does, so the outcome of the
  // narrowing is unchanged.
  CORBA::Boolean _is_a(const char* type) override {
    ++asked;
    return AreaInfoServant::_is_a(type);
  }
  // Atomic because the ORB may run the call on a thread other than the one that reads the count.
  std::atomic<int> asked{0};
};

// A provider whose reference names a type this process does not know (a
// derived interface, say) can only be asked whether it serves the consumer's
// type: once per connection.
TEST(CorbaPort, AsksAProviderOfAnUnknownTypeOnceWhetherItServes) {
  CountingAreaInfoServant servant(30);
  PortableServer::POA_ptr poa = testorb::poa();
  // The reference carries a type id that differs from what the servant implements, so the id alone
  // cannot tell the consumer that the object fits.
  CORBA::Object_var ref = poa->create_reference("IDL:Elsewhere/DerivedAreaInfoService:1.0");
  // create_reference() activates nothing. The object id is taken out of the reference and the
  // servant is activated under it, so calls on this reference arrive there.
  PortableServer::ObjectId_var id = poa->reference_to_id(ref.in());
  poa->activate_object_with_id(id.in(), &servant);
  CORBA::String_var ior = testorb::orb()->object_to_string(ref.in());
  RTC::CorbaPort user("AreaInfoService");
  AreaConsumer consumer;
  user.setOwner(RTC::RTObject::_nil(), "Cli0");
  ASSERT_TRUE(user.registerConsumer("AreaInfoService", kType, consumer));
  coil::Properties none;
  user.init(none);
  // The consumer's port is the sole port in the list; the provider is known just from the
  // property.
  RTC::ConnectorProfile p = porttest::profile(
      {user.getPortRef()}, {{"port.ZUV::AreaInfoService.AreaInfoService", ior.in()}});
  ASSERT_EQ(user.getPortRef()->connect(p), RTC::RTC_OK);
  ASSERT_FALSE(CORBA::is_nil(consumer._ptr()));
  ZUV::TimedAreaInfo_var info = consumer->getAreaInfo();
  EXPECT_EQ(info->data[0].id, 30);
  // Read after the connection and a real call, so neither the narrowing nor getAreaInfo() may ask
  // a second time.
  EXPECT_EQ(servant.asked, 1);
  user.shutdownPort();
  // The servant lives on the stack, so the POA has to let go of it before the test returns.
  poa->deactivate_object(id.in());
}

TEST(CorbaConsumer, KeepsOnlyReferencesThatNarrow) {
  AreaInfoServant servant(1);
  PortableServer::ObjectId_var id = testorb::poa()->activate_object(&servant);
  CORBA::Object_var service = testorb::poa()->id_to_reference(id.in());
  RTC::CorbaPort port("p");
  AreaConsumer consumer;
  EXPECT_FALSE(consumer.setObject(CORBA::Object::_nil()));
  // A live object of the wrong type is refused like nil, and the consumer stays empty after both
  // attempts.
  EXPECT_FALSE(consumer.setObject(port.getPortRef()));
  EXPECT_TRUE(CORBA::is_nil(consumer.getObject()));
  EXPECT_TRUE(CORBA::is_nil(consumer.operator->()));
  EXPECT_TRUE(consumer.setObject(service));
  ZUV::TimedAreaInfo_var info = consumer->getAreaInfo();
  EXPECT_EQ(info->data.length(), 2u);
  // The copy must hold a reference of its own: releasing the original empties that one and leaves
  // the copy usable.
  AreaConsumer copy(consumer);
  consumer.releaseObject();
  EXPECT_TRUE(CORBA::is_nil(consumer.getObject()));
  EXPECT_FALSE(CORBA::is_nil(copy._ptr()));
  testorb::poa()->deactivate_object(id.in());
}

}  // namespace
