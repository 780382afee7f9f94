// The manager as an executable: command line, configuration files, creation
// failures and the shutdown paths, each in its own probe host process.
#include <gtest/gtest.h>
#include <rtm/NVUtil.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProbeFixture.h"
#include "support/CaseName.h"
#include "support/DottedKey.h"

namespace {

using itinerix::test::dottedKey;
using itinerix::test::operator<<;

using ManagerProcessTest = ProbeFixture;

// Only the start of each line counts: compare(0, prefix.size(), prefix) never looks further in, so
// a program name quoted in the middle of a message adds nothing. With the prefix "p: ", the text
// "p: a\nx p: b\n" gives 1. A line shorter than the prefix compares unequal, a last line without a
// newline still counts, and empty text gives 0.
int linesStartingWith(const std::string& text, const std::string& prefix) {
  int lines = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
  return lines;
}

struct BadStartCase {
  // args reach launch() as they stand, without baseOptions(). A case that gets as far as the ORB
  // therefore turns the naming service off itself, as UnknownOrbOption does.
  const char* name;
  std::vector<std::string> args;
  const char* message;  // part of the one error line
};

// TEST_P needs a test class and a parameter interface in one. ProbeFixture supplies the first, so
// launch() and m_host work here just as they do in the TEST_F cases.
class BadStartTest : public ProbeFixture, public ::testing::WithParamInterface<BadStartCase> {};

// The ORB may add a diagnostic line of its own; the layer writes one line,
// starting with the program's name.
TEST_P(BadStartTest, GivesOneErrorLineAndStatusOne) {
  launch(GetParam().args);
  // The texts are examined only after the process has ended; while it still ran, a second error
  // line could follow the count below.
  EXPECT_EQ(m_host->wait(), 1);
  EXPECT_EQ(linesStartingWith(m_host->error(), "mwcore_probe_host: "), 1) << m_host->error();
  EXPECT_NE(m_host->error().find(GetParam().message), std::string::npos) << m_host->error();
  EXPECT_EQ(m_host->output(), "");
}

// Each size case isolates one limit. 65 parts of one character with 64 dots make 129 bytes, well
// under 4096, so only the limit on parts can object. 60000 parts with 59999 dots make the 119999
// bytes of the message; that key breaks both limits and is reported by its size. For the GIOP
// buffer, 4096 is a multiple of 8 but below 8192, while 65540 is in range but leaves 4 when
// divided by 8.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BadStartTest,
    ::testing::Values(
        BadStartCase{"UnknownOption", {"-x"}, "mwcore_probe_host: unknown option \"-x\""},
        BadStartCase{"UnknownLongOption", {"--verbose"}, "unknown option \"--verbose\""},
        BadStartCase{"FlagWithText", {"-ab"}, "unknown option \"-ab\""},
        BadStartCase{"MissingArgument", {"-f"}, "option -f needs an argument"},
        BadStartCase{"StrayArgument", {"extra"}, "unexpected argument \"extra\""},
        BadStartCase{"MalformedOverride",
                     {"-o", "novalue"},
                     "option -o \"novalue\": expected \"key: value\""},
        BadStartCase{
            "PortOutOfRange", {"-p", "99999"}, "option -p \"99999\": expected a port number"},
        BadStartCase{"PortNotANumber", {"-p", "http"}, "option -p \"http\""},
        BadStartCase{"MissingConfigFile",
                     {"-f", "missing.conf"},
                     "configuration file: cannot read \"missing.conf\": No such file or directory"},
        BadStartCase{
            "ConfigFileIsADirectory", {"-f", "."}, "cannot read \".\": not a regular file"},
        BadStartCase{
            "SixtyFivePartOverride", {"-o", dottedKey(65) + ": 1"}, "\" has 65 parts (at most 64)"},
        BadStartCase{"LongOverrideKey",
                     {"-o", dottedKey(60000) + ": 1"},
                     "\" has 119999 bytes (at most 4096)"},
        BadStartCase{"RateNotANumber",
                     {"-o", "exec_cxt.periodic.rate: abc"},
                     "exec_cxt.periodic.rate: \"abc\" is not a positive rate in Hz"},
        BadStartCase{"ZeroRate",
                     {"-o", "exec_cxt.periodic.rate: 0"},
                     "exec_cxt.periodic.rate: \"0\" is not a positive rate in Hz"},
        BadStartCase{"ComponentRateNotANumber",
                     {"-o", "tests.Probe.exec_cxt.periodic.rate: -10"},
                     "tests.Probe.exec_cxt.periodic.rate: \"-10\" is not a positive rate in Hz"},
        BadStartCase{"GiopBufferSizeWithUnit",
                     {"-o", "corba.giop_buffer_size: 64k"},
                     "corba.giop_buffer_size: \"64k\" is not a number of octets from 8192 to "
                     "16777216 that is a multiple of 8"},
        BadStartCase{"GiopBufferSizeBelowOmniOrbs",
                     {"-o", "corba.giop_buffer_size: 4096"},
                     "corba.giop_buffer_size: \"4096\" is not"},
        BadStartCase{"GiopBufferSizeNotAMultipleOfEight",
                     {"-o", "corba.giop_buffer_size: 65540"},
                     "corba.giop_buffer_size: \"65540\" is not"},
        BadStartCase{"UnknownOrbOption",
                     {"-o", "naming.enable: NO", "-o", "corba.args: -ORBnoSuchOption 1"},
                     "ORB initialisation failed (corba.args \"-ORBnoSuchOption 1\""}),
    itinerix::test::CaseName());

TEST_F(ManagerProcessTest, ConfigFileBeyondTheBoundsGivesOneErrorLineAndStatusOne) {
  m_dir.write("hostile.conf", "naming.enable: NO\n" + dottedKey(300000) + ": x\n");
  launch({"-f", "hostile.conf"});
  EXPECT_EQ(m_host->wait(), 1);
  EXPECT_EQ(linesStartingWith(m_host->error(), "mwcore_probe_host: "), 1) << m_host->error();
  // Only the beginning of the quoted key is matched here, and its size separately, so the test
  // does not depend on how much of the huge key the message repeats.
  EXPECT_NE(m_host->error().find("configuration file: \"hostile.conf\" line 2: key \"k.k.k."),
            std::string::npos)
      << m_host->error();
  EXPECT_NE(m_host->error().find("\" has 599999 bytes (at most 4096)"), std::string::npos);
}

TEST_F(ManagerProcessTest, EndpointInUseEndsTheStart) {
  // The occupant has to exist before the launch and lives to the end of the test, so its port is
  // taken for as long as the host tries to bind it. The port number comes from the object, so no
  // fixed port is needed.
  testsupport::SilentPeer occupant;
  launch({"-o", "naming.enable: NO", "-o",
          "corba.endpoints: 127.0.0.1:" + std::to_string(occupant.port())});
  EXPECT_EQ(m_host->wait(), 1);
  EXPECT_NE(m_host->error().find("mwcore_probe_host: ORB initialisation failed"), std::string::npos)
      << m_host->error();
}

TEST_F(ManagerProcessTest, EnvironmentNamedConfigFileMustBeReadable) {
  // The file is named through the environment and never written. Unlike rtc.conf, which other
  // tests simply leave out, a file that was asked for by name ends the start when it cannot be
  // read.
  launch(baseOptions(), {"RTC_MANAGER_CONFIG=" + m_dir.path() + "/absent.conf"});
  EXPECT_EQ(m_host->wait(), 1);
  EXPECT_NE(m_host->error().find("absent.conf\": No such file or directory"), std::string::npos);
}

TEST_F(ManagerProcessTest, MissingConfigFileIsAcceptedWithI) {
  // The same -f without -i is the MissingConfigFile case above, which ends with status 1. Here the
  // host must come up fully, so start() is used and a signal is needed to end it.
  ASSERT_TRUE(start({"-f", "missing.conf", "-i"}));
  m_host->sendSignal(SIGTERM);
  EXPECT_EQ(m_host->wait(), 0);
}

TEST_F(ManagerProcessTest, ConfigFileLayersDefaultsFileAndOptions) {
  // rtc.conf in the working directory is found without -f; -f and -o win.
  m_dir.write("rtc.conf", "exec_cxt.periodic.rate: 50\nlogger.log_level: INFO\n");
  ASSERT_TRUE(start());
  // The rate is asked of the running context, so 50.0 shows that the entry reached the context and
  // was not merely parsed.
  EXPECT_EQ(m_ec->get_rate(), 50.0);
  EXPECT_NE(m_host->error().find("configuration read from ./rtc.conf"), std::string::npos)
      << m_host->error();
}

// Three layers set the same key: rtc.conf says 50, the file given with -f says 60, and -o says 70.
// The first start has the two files and must run at 60; the second adds the option and must run at
// 70.
TEST_F(ManagerProcessTest, NamedFileAndOverridesWinOverTheDefaultFile) {
  m_dir.write("rtc.conf", "exec_cxt.periodic.rate: 50\n");
  // The file also exercises the syntax: a comment line, "=" in place of ":", and a backslash that
  // joins the next line to the value. The indentation of the joined line is dropped, so Label is
  // "from-file" without leading blanks.
  m_dir.write("other.conf",
              "# comment\n"
              "exec_cxt.periodic.rate = 60\n"
              "tests.Probe.conf.default.Label: \\\n"
              "    from-file\n");
  ASSERT_TRUE(start({"-f", "other.conf"}));
  EXPECT_EQ(m_ec->get_rate(), 60.0);
  EXPECT_EQ(parameter("Label"), "from-file");
  // The first host is ended and waited for before start() is used again in the same test. The
  // files in m_dir stay, so the second host reads the same configuration.
  m_host->sendSignal(SIGTERM);
  ASSERT_EQ(m_host->wait(), 0);
  ASSERT_TRUE(start({"-f", "other.conf", "-o", "exec_cxt.periodic.rate: 70"}));
  EXPECT_EQ(m_ec->get_rate(), 70.0);
}

// The file for the type Probe sets Speed, Label and the rate; the file for the instance Probe0
// sets only Label. Label must therefore change from "type-file" to "instance-file", while 1.25 and
// 40 survive from the type's file. The mode2 value is written directly in rtc.conf and must reach
// that configuration set without touching the default one.
TEST_F(ManagerProcessTest, ComponentConfigFilesAndKeysApplyByTypeThenInstance) {
  m_dir.write(
      "probe.conf",
      "conf.default.Speed: 1.25\nconf.default.Label: type-file\nexec_cxt.periodic.rate: 40\n");
  m_dir.write("probe0.conf", "conf.default.Label: instance-file\n");
  m_dir.write("rtc.conf",
              "tests.Probe.config_file: probe.conf\n"
              "tests.Probe0.config_file: probe0.conf\n"
              "tests.Probe0.conf.mode2.Speed: 9\n");
  ASSERT_TRUE(start());
  EXPECT_EQ(parameter("Speed"), "1.25");
  EXPECT_EQ(parameter("Label"), "instance-file");
  EXPECT_EQ(parameter("Speed", "mode2"), "9");
  EXPECT_EQ(m_ec->get_rate(), 40.0);
}

// A component's file that cannot be read is logged but does not stop the start, in contrast to a
// file given with -f. The component is created all the same, and its Speed of 0.5 comes from
// neither file.
TEST_F(ManagerProcessTest, MissingComponentConfigFileIsReported) {
  m_dir.write("rtc.conf", "tests.Probe.config_file: nowhere.conf\n");
  ASSERT_TRUE(start());
  EXPECT_NE(m_host->error().find("tests.Probe.config_file: cannot read \"nowhere.conf\""),
            std::string::npos)
      << m_host->error();
  EXPECT_EQ(parameter("Speed"), "0.5");
}

TEST_F(ManagerProcessTest, HelpListsTheOptionsAndExitsWithZero) {
  // -x on its own ends with status 1. Placed after --help it must not matter: the help text is
  // written, the status is 0 and no error line appears.
  launch({"--help", "-x"});
  EXPECT_EQ(m_host->wait(), 0);
  // rfind with position 0 can match only at index 0, so this tests that the output starts with the
  // usage line. Text in front of it would give npos.
  EXPECT_EQ(
      m_host->output().rfind("usage: mwcore_probe_host [-f FILE] [-o \"KEY: VALUE\"]... [-p PORT] "
                             "[-a] [-d] [-i]\n",
                             0),
      0U)
      << m_host->output();
  EXPECT_NE(m_host->output().find("\n  -h, --help       this text\n"), std::string::npos);
  EXPECT_EQ(m_host->error(), "");
}

TEST_F(ManagerProcessTest, UnusableRateInTheConfigurationFileIsAStartUpError) {
  m_dir.write("rtc.conf", "exec_cxt.periodic.rate: ten\n");
  // launch() is used instead of start() because the process ends before there is a component to
  // connect to.
  launch(baseOptions());
  EXPECT_EQ(m_host->wait(), 1);
  EXPECT_NE(m_host->error().find(
                "mwcore_probe_host: exec_cxt.periodic.rate: \"ten\" is not a positive rate in Hz"),
            std::string::npos)
      << m_host->error();
}

// A rate that is not given by rtc.conf or -o comes with the component: it is
// checked when the component is made.
TEST_F(ManagerProcessTest, UnusableRateInAComponentFileLeavesTheComponentUncreated) {
  m_dir.write("probe.conf", "exec_cxt.periodic.rate: fast\n");
  m_dir.write("rtc.conf", "tests.Probe.config_file: probe.conf\n");
  launch(baseOptions());
  // This failure comes later than the start-up errors, which end with status 1. The host ends by
  // SIGABRT after its own "Component create failed." message, and wait() reports that as 128 plus
  // the signal number, 134 on Linux.
  EXPECT_EQ(m_host->wait(), 128 + SIGABRT);
  EXPECT_NE(m_host->error().find("exec_cxt.periodic.rate: \"fast\" is not a positive rate in Hz"),
            std::string::npos)
      << m_host->error();
  EXPECT_NE(m_host->error().find("Component create failed.\n"), std::string::npos)
      << m_host->error();
}

TEST_F(ManagerProcessTest, LoggerWritesToTheNamedFilesAtTheChosenLevel) {
  // One value names two targets, a file and standard output. %p becomes the process id, which is
  // why the file is looked up through pidText(). The level is given in lower case but is written
  // as INFO.
  ASSERT_TRUE(start({"-o", "logger.file_name: rtc%p.log, stdout", "-o", "logger.log_level: info",
                     "-o", "logger.date_format: [%H:%M]"}));
  m_host->sendSignal(SIGTERM);
  // The line "shutting down" is written at the end of the run, so the file is opened only after
  // the process has ended.
  ASSERT_EQ(m_host->wait(), 0);
  EXPECT_EQ(m_host->error(), "");
  // The "]" in front of INFO is the end of the date format given above, so this match also shows
  // that the format was applied.
  EXPECT_NE(m_host->output().find("] INFO: manager: created Probe0\n"), std::string::npos)
      << m_host->output();
  std::ifstream file(m_dir.path() + "/rtc" + m_host->pidText() + ".log");
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("INFO: manager: shutting down"), std::string::npos) << text.str();
}

TEST_F(ManagerProcessTest, DisabledLoggerStaysQuiet) {
  // "soon" is no number, yet the host starts with it. With the logger off, nothing about that
  // value may reach standard error.
  ASSERT_TRUE(start({"-o", "logger.enable: NO", "-o", "exec_cxt.transition_timeout: soon"}));
  m_host->sendSignal(SIGTERM);
  ASSERT_EQ(m_host->wait(), 0);
  EXPECT_EQ(m_host->error(), "");
}

// An unknown level does not end the start as an unusable rate does: the logger falls back to WARN,
// says so, and the component comes up.
TEST_F(ManagerProcessTest, UnknownLogLevelIsReported) {
  ASSERT_TRUE(start({"-o", "logger.log_level: LOUD"}));
  EXPECT_NE(m_host->error().find("logger.log_level: unknown level \"LOUD\"; using WARN"),
            std::string::npos)
      << m_host->error();
}

struct CreationFailureCase {
  const char* name;
  // Holds the whole text of rtc.conf, including the newline.
  const char* rtcConf;
  const char* reason;  // logged before the host's own message
};

class CreationFailureTest : public ProbeFixture,
                            public ::testing::WithParamInterface<CreationFailureCase> {};

// Both causes leave the host without a component, so it ends by SIGABRT as with an unusable rate
// in a component file. The logged reason tells the causes apart; the host's own message is the
// same for both.
TEST_P(CreationFailureTest, CreateComponentGivesNull) {
  m_dir.write("rtc.conf", GetParam().rtcConf);
  launch(baseOptions());
  EXPECT_EQ(m_host->wait(), 128 + SIGABRT);
  EXPECT_NE(m_host->error().find(GetParam().reason), std::string::npos) << m_host->error();
  EXPECT_NE(m_host->error().find("Component create failed.\n"), std::string::npos)
      << m_host->error();
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CreationFailureTest,
    ::testing::Values(CreationFailureCase{"OnInitializeFails", "tests.Probe.fail_initialize: YES\n",
                                          "onInitialize returned 1; the component is not created"},
                      CreationFailureCase{
                          "UnknownContextType",
                          "tests.Probe.exec_cxt.periodic.type: NoSuchContext\n",
                          "exec_cxt.periodic.type: unknown type \"NoSuchContext\""}),
    itinerix::test::CaseName());

// A type without a factory costs only that one entry of the list. The component that the fixture
// talks to is still created and answers as inactive.
TEST_F(ManagerProcessTest, UnknownTypeIsReportedAndTheRestRuns) {
  ASSERT_TRUE(start({"-o", "manager.components.precreate: Nope"}));
  EXPECT_NE(m_host->error().find("createComponent: no factory for \"Nope\""), std::string::npos)
      << m_host->error();
  EXPECT_EQ(state(), RTC::INACTIVE_STATE);
}

TEST_F(ManagerProcessTest, PrecreatedComponentsGetTheirOwnNames) {
  // The comma separates two components. "?" starts the arguments of the second one and "&"
  // separates them, so it gets the name "named" and a rate of 5, while the first gets no
  // arguments.
  ASSERT_TRUE(start(
      {"-o",
       "manager.components.precreate: Probe,Probe?instance_name=named&exec_cxt.periodic.rate=5",
       "-o", "manager.components.preactivation: named"}));
  // The module-init procedure ran first and took Probe0; precreate made
  // Probe1 and "named", whose context runs at the rate its arguments give.
  EXPECT_TRUE(m_host->waitForOutput("event: onActivated 0"));
  EXPECT_EQ(state(), RTC::INACTIVE_STATE);
  EXPECT_EQ(m_host->error().find("not created"), std::string::npos) << m_host->error();
  m_host->sendSignal(SIGTERM);
  EXPECT_EQ(m_host->wait(), 0);
  // Three components exist by now, and each has to be finalised at the end: Probe0, Probe1 and
  // "named".
  int finalised = 0;
  for (const std::string& event : events()) finalised += event == "onFinalize -1" ? 1 : 0;
  EXPECT_EQ(finalised, 3);
}

TEST_F(ManagerProcessTest, PreactivatedComponentIsActiveAtStart) {
  ASSERT_TRUE(start({"-o", "manager.components.preactivation: Probe0"}));
  // The event is awaited before the state is read, so the check does not race with the activation.
  EXPECT_TRUE(m_host->waitForOutput("event: onActivated 0"));
  EXPECT_EQ(state(), RTC::ACTIVE_STATE);
}

// The component's own onActivated is made to fail. The host stays up, the log names the return
// code, and the component remains reachable in the Error state.
TEST_F(ManagerProcessTest, FailedPreactivationNamesTheReturnCodeAndTheErrorState) {
  m_dir.write("rtc.conf", "tests.Probe.fail_activate: YES\n");
  ASSERT_TRUE(start({"-o", "manager.components.preactivation: Probe0"}));
  EXPECT_TRUE(
      m_host->waitForError("manager.components.preactivation: activating Probe0 gave "
                           "PRECONDITION_NOT_MET (its onActivated failed; it is in the "
                           "Error state)\n"))
      << m_host->error();
  EXPECT_EQ(state(), RTC::ERROR_STATE);
}

struct SignalCase {
  const char* name;
  int signal;
};

class SignalShutdownTest : public ProbeFixture, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalShutdownTest, FinalisesEverythingAndExitsWithZero) {
  ASSERT_TRUE(start());
  // Activating first puts onDeactivated on the path: the signal has to take an active component
  // out of its active state before it is shut down.
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  m_host->sendSignal(GetParam().signal);
  EXPECT_EQ(m_host->wait(), 0);
  // The whole list is compared, so a missing, extra or reordered event fails the test. "runManager
  // returned" comes last: the main loop may return only when the component is destroyed.
  EXPECT_EQ(events(), (std::vector<std::string>{"onInitialize -1", "onStartup 0", "onActivated 0",
                                                "onDeactivated 0", "onShutdown 0", "onFinalize -1",
                                                "destroyed", "runManager returned"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalShutdownTest,
                         ::testing::Values(SignalCase{"Term", SIGTERM},
                                           SignalCase{"Interrupt", SIGINT}),
                         itinerix::test::CaseName());

TEST_F(ManagerProcessTest, ExitWithoutShutdownOnNoRtcsKeepsTheProcess) {
  // Without this option the exit of the last component ends the process, as ExitStaysBounded
  // relies on.
  ASSERT_TRUE(start({"-o", "manager.shutdown_on_nortcs: NO"}));
  EXPECT_EQ(m_comp->exit(), RTC::RTC_OK);
  EXPECT_TRUE(m_host->waitForOutput("event: destroyed"));
  EXPECT_TRUE(m_host->running());
  // OBJECT_NOT_EXIST is an answer from a live server that no longer has the object. A host that
  // had gone away would give a communication error instead.
  EXPECT_THROW(m_comp->get_component_profile(), CORBA::OBJECT_NOT_EXIST);
  m_host->sendSignal(SIGTERM);
  EXPECT_EQ(m_host->wait(), 0);
}

// A cycle stuck in a call to a peer that never answers.
class BlockedCycleTest : public ProbeFixture {
 protected:
  // Belongs to the fixture so that the port stays open for the whole test and the blocked call
  // keeps its far end.
  testsupport::SilentPeer m_peer;
};

TEST_F(BlockedCycleTest, DeactivationAndTerminationStayBounded) {
  // This context type runs cycles on its own, so the test does not have to call tick(), which
  // could not return from a hanging cycle.
  ASSERT_TRUE(start({"-o", "exec_cxt.periodic.type: PeriodicExecutionContext", "-o",
                     "exec_cxt.periodic.rate: 100"}));
  // The reference is set before the mode that uses it, and both before the activation, so the
  // first cycle already hangs.
  setParameter("HangRef", "corbaloc::127.0.0.1:" + std::to_string(m_peer.port()) + "/Hang");
  setParameter("Mode", "block");
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  // Without this wait the deactivation could arrive before the cycle hangs and succeed. The blank
  // after the 1 keeps "cycle: 10" from matching.
  ASSERT_TRUE(m_host->waitForOutput("cycle: 1 "));
  // The deactivation cannot happen while the cycle hangs: the call says so
  // after its timeout instead of waiting.
  EXPECT_EQ(m_ec->deactivate_component(m_comp), RTC::RTC_ERROR);
  EXPECT_EQ(state(), RTC::ACTIVE_STATE);
  // The failed request was withdrawn: asking again is no precondition error.
  EXPECT_EQ(m_ec->deactivate_component(m_comp), RTC::RTC_ERROR);
  // The host must go on answering other calls while the cycle is stuck.
  RTC::ComponentProfile_var profile = m_comp->get_component_profile();
  EXPECT_STREQ(profile->instance_name, "Probe0");
  m_host->sendSignal(SIGTERM);
  EXPECT_EQ(m_host->wait(), 0);
  EXPECT_NE(m_host->error().find("still busy"), std::string::npos) << m_host->error();
}

// No signal is sent: exit() removes the only component, and the process must then end by itself
// with status 0. onFinalize is skipped, since the cycle is still inside the component's code.
TEST_F(BlockedCycleTest, ExitStaysBounded) {
  ASSERT_TRUE(start({"-o", "exec_cxt.periodic.type: PeriodicExecutionContext"}));
  setParameter("HangRef", "corbaloc::127.0.0.1:" + std::to_string(m_peer.port()) + "/Hang");
  setParameter("Mode", "block");
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  ASSERT_TRUE(m_host->waitForOutput("cycle: 1 "));
  EXPECT_EQ(m_comp->exit(), RTC::RTC_OK);
  EXPECT_EQ(m_host->wait(), 0);
  EXPECT_NE(m_host->error().find("onFinalize skipped"), std::string::npos) << m_host->error();
}

TEST_F(BlockedCycleTest, CallTimeoutFromCorbaArgsEndsTheCall) {
  // Two ORB options travel in one value. The first limits client calls to 300 milliseconds, so the
  // call to the silent peer ends with a TIMEOUT exception, which leaves onExecute and puts the
  // component in the Error state.
  ASSERT_TRUE(
      start({"-o", "corba.args: -ORBclientCallTimeOutPeriod 300 -ORBgiopMaxMsgSize 8388608"}));
  setParameter("HangRef", "corbaloc::127.0.0.1:" + std::to_string(m_peer.port()) + "/Hang");
  setParameter("Mode", "block");
  ASSERT_EQ(m_ec->activate_component(m_comp), RTC::RTC_OK);
  // This test keeps the fixture's usual context and drives the cycle itself; the cycle must be
  // over when the state is read on the next line.
  tick();
  EXPECT_EQ(state(), RTC::ERROR_STATE);
  EXPECT_NE(m_host->error().find("onExecute threw TIMEOUT (TIMEOUT_CallTimedOutOnClient"),
            std::string::npos)
      << m_host->error();
}

}  // namespace
