// TLS mode across processes: ItinerixComp with a certificate of the system's
// CA, an omniNames that stays plain TCP, clients with and without the right
// certificate, and a plain AreaMapServerComp beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ListeningPorts.h"
#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/LoopbackPort.h"
#include "support/Polling.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace {

using itinerix::test::Captured;
using itinerix::test::ChildLaunch;
using itinerix::test::ChildProcess;
using itinerix::test::Seconds;
using itinerix::test::TempDir;
using itinerix::test::TestCertificates;
using itinerix::test::operator<<;

// Tests compare with this exact status, so that a client failing for another reason does not pass
// for a refused one.
constexpr int kUnreachable = 4;  // rtctl's exit status for a component it cannot call
const Seconds kStartBound(20);
const Seconds kRunBound(30);

std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The -o options of a process in TLS mode.
std::vector<std::string> tlsOptions(const std::string& caFile, const std::string& keyFile,
                                    const std::string& passwordFile) {
  // Each setting is a single "key: value" argument after its own -o, so paths need no quoting.
  return {"-o", "corba.ssl.certificate_authority_file: " + caFile,
          "-o", "corba.ssl.key_file: " + keyFile,
          "-o", "corba.ssl.key_file_password_file: " + passwordFile};
}

// One whole line of a log: its time stamp, then text, in which "<port>"
// stands for a caller's port and "<any>" for any rest of the line.
std::regex logLine(const std::string& text) {
  // "<" and ">" are not in this set, so the placeholders come through the escaping unchanged.
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  std::string pattern = std::regex_replace(text, special, R"(\$&)");
  pattern = std::regex_replace(pattern, std::regex("<port>"), "[0-9]+");
  pattern = std::regex_replace(pattern, std::regex("<any>"), ".*");
  return std::regex(R"([A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} )" + pattern);
}

// The lines of log from offset from on that are line.
std::size_t linesSince(const std::string& log, std::size_t from, const std::regex& line) {
  // from must not exceed the log's length, or substr throws; callers pass a size they read from
  // the same log earlier.
  std::istringstream in(log.substr(from));
  std::size_t count = 0;
  // regex_match demands the whole line, so a line with anything added is not counted.
  for (std::string text; std::getline(in, text);) count += std::regex_match(text, line) ? 1 : 0;
  return count;
}

// Waits until process has logged count such lines after offset from; how
// many there are then.
std::size_t waitForLines(ChildProcess& process, std::size_t from, const std::regex& line,
                         std::size_t count) {
  // Kept outside the lambda so that a time-out still returns the last count for the failure
  // message. Waiting stops as soon as count is reached, so a surplus shows only if it was already
  // logged by then.
  std::size_t seen = 0;
  itinerix::test::waitUntil(
      [&] {
        seen = linesSince(process.log(), from, line);
        return seen >= count;
      },
      Seconds(5));
  return seen;
}

struct Finished {
  int status = -1;  // exit status; -1 when it did not end in time
  std::string output;
};

// Runs a command to its end and copies its log into the result, since the child object is gone on
// return.
Finished run(const std::vector<std::string>& args) {
  ChildProcess child(ChildLaunch{args, {}, Captured::kBoth, ""});
  const int status = child.waitForExit(kRunBound);
  Finished result;
  // waitForExit hands back a raw wait status. Death by a signal also becomes -1, which no real
  // exit status (0 to 255) can equal.
  result.status = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = child.log();
  return result;
}

// The processes and certificates every test shares: started once.
struct System {
  // Members are initialised in this order and destroyed in reverse: the directory has to exist
  // before the authorities use its path, and the authorities before they issue keys. At the end
  // both servers go before omniNames, and the directory goes last.
  TempDir dir;
  TestCertificates ca{dir.path(), "system"};
  TestCertificates otherCa{dir.path(), "other"};
  std::string componentKey = ca.issue("ItinerixComp");
  std::string operatorKey = ca.issue("operator");
  std::string selfSignedKey = ca.selfSigned("intruder");
  std::string foreignKey = otherCa.issue("foreign");
  // Only the path; the constructor body writes the file.
  std::string wrongPassword = dir.path() + "/wrong.password";
  std::string nameServer = "127.0.0.1:" + std::to_string(itinerix::test::freeLoopbackPort());
  // Chosen in advance so that a test can connect to the component directly, without asking the
  // naming service.
  int componentPort = itinerix::test::freeLoopbackPort();
  std::unique_ptr<ChildProcess> names;
  std::unique_ptr<ChildProcess> component;  // TLS mode
  std::unique_ptr<ChildProcess> plainServer;

  System() {
    std::ofstream(wrongPassword) << "not the password\n";
    const std::string port = nameServer.substr(nameServer.rfind(':') + 1);
    names = std::make_unique<ChildProcess>(
        ChildLaunch{{"/usr/bin/omniNames", "-start", port, "-datadir", dir.path(), "-ORBendPoint",
                     "giop:tcp:" + nameServer},
                    {},
                    Captured::kBoth,
                    ""});
    // The two servers below are pointed at this name server, so it has to be up first. If a start
    // fails, the exception destroys the members already built, among them the processes started so
    // far.
    if (!names->waitForLog("Checkpointing completed", kStartBound))
      throw std::runtime_error("omniNames did not start: " + names->log());
    // INFO is required: the line for an accepted caller, which a test waits for, is logged at that
    // level.
    component = std::make_unique<ChildProcess>(
        ChildLaunch{joined({ITINERIX_COMP_PATH, "-f", SOURCE_DIR "/rtc.conf", "-o",
                            "corba.nameservers: " + nameServer, "-o",
                            "corba.endpoints: 127.0.0.1:" + std::to_string(componentPort), "-o",
                            "logger.log_level: INFO"},
                           ca.options(componentKey)),
                    {},
                    Captured::kError,
                    ""});
    if (!component->waitForLog("created Itinerix0", kStartBound))
      throw std::runtime_error("ItinerixComp did not start: " + component->log());
    // Gets no TLS options, which makes it the plain counterpart for the probe and for the test of
    // outgoing calls.
    plainServer = std::make_unique<ChildProcess>(ChildLaunch{
        {MAP_SERVER_PATH, "-f", SOURCE_DIR "/tools/mapserver/mapserver.conf", "-o",
         "corba.nameservers: " + nameServer, "-o",
         "MapServer.AreaMapServer.conf.default.map_file: " SOURCE_DIR "/examples/maps/office.json",
         "-o", "logger.log_level: INFO"},
        {},
        Captured::kBoth,
        ""});
    if (!plainServer->waitForLog("created AreaMapServer0", kStartBound))
      throw std::runtime_error("AreaMapServerComp did not start: " + plainServer->log());
  }

  std::vector<std::string> rtctl(const std::vector<std::string>& tls,
                                 const std::vector<std::string>& command) const {
    return joined(joined({RTCTL_PATH, "--ns", nameServer, "--timeout", "5"}, tls), command);
  }
  std::vector<std::string> operatorTls() const { return ca.options(operatorKey); }
};

// Holds the running system for its tests. googletest calls the set-up and tear-down once for each
// suite, the derived parameterised ones included, so each suite gets its own System, one after the
// other. Within a suite the tests share it and its growing log: they must leave Itinerix0 as they
// found it and count log lines only from a mark taken beforehand.
class TlsProcessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_system = new System; }
  static void TearDownTestSuite() {
    delete s_system;  // stops every process it started
    s_system = nullptr;
  }
  static System& system() { return *s_system; }

  // What an operator with the right certificate sees of Itinerix0.
  static std::string snapshot() {
    std::string seen;
    // These parts cover what "activate", "set" and "connect" would alter.
    for (const char* part : {"state", "config", "connections"}) {
      const Finished shown =
          run(system().rtctl(system().operatorTls(), {"show", "Itinerix0", part}));
      // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
      EXPECT_EQ(shown.status, 0) << shown.output;
      seen += shown.output;
    }
    return seen;
  }

  static System* s_system;
};

System* TlsProcessTest::s_system = nullptr;

TEST_F(TlsProcessTest, RightCertificateIsServedAndItsSubjectLogged) {
  ChildProcess& component = *system().component;
  // Leaves out the lines of callers from earlier tests.
  const std::size_t mark = component.log().size();
  const Finished shown =
      run(system().rtctl(system().operatorTls(), {"show", "Itinerix0", "state"}));
  EXPECT_EQ(shown.status, 0) << shown.output;
  EXPECT_NE(shown.output.find("state: Inactive"), std::string::npos) << shown.output;
  // The component writes its log independently of the client's exit, so the line is waited for and
  // not read once.
  EXPECT_EQ(
      waitForLines(component, mark, logLine("INFO: tls: caller 127.0.0.1:<port>: /CN=operator"), 1),
      1u)
      << component.log().substr(mark);
}

TEST_F(TlsProcessTest, NamesStayInThePlainNamingService) {
  // A client without TLS still reads the names; it just cannot call them.
  const Finished listed = run(system().rtctl({}, {"list"}));
  EXPECT_EQ(listed.status, 0) << listed.output;
  EXPECT_NE(listed.output.find("Itinerix0.rtc"), std::string::npos) << listed.output;
}

// One kind of client the component must not serve. The options come from a function because the
// table is built before any System exists, and the key paths are known only once one does.
struct RefusedClient {
  const char* name;
  // The client's TLS options, from the shared system.
  std::vector<std::string> (*tls)(const System&);
  // Why the component refuses each of its calls; nullptr: the client never
  // reaches it.
  const char* refusal;
};

const RefusedClient kRefusedClients[] = {
    {"PlainClient", [](const System&) { return std::vector<std::string>(); }, nullptr},
    {"SelfSignedCertificate",
     [](const System& s) {
       // The client is given the right authority, so its own certificate is the only thing wrong.
       // The key still opens with the password file of ca, which made it.
       return tlsOptions(s.ca.caFile(), s.selfSignedKey, s.ca.passwordFile());
     },
     "certificate verify failed (certificate \"/CN=intruder\": self-signed certificate)"},
    {"CertificateOfAnotherCa",
     [](const System& s) {
       // Again only the client's certificate is wrong; its key was issued by otherCa and needs
       // that authority's password.
       return tlsOptions(s.ca.caFile(), s.foreignKey, s.otherCa.passwordFile());
     },
     "certificate verify failed (certificate \"/CN=foreign\": unable to get local issuer "
     "certificate)"},
};

class RefusedClientTest : public TlsProcessTest,
                          public ::testing::WithParamInterface<RefusedClient> {};

// Tries four commands that would each alter the component and checks that none has an effect:
// every client exits with kUnreachable, the snapshots before and after are equal, and the log
// holds one refusal for each command or, for a client that never gets through, no TLS warning at
// all.
TEST_P(RefusedClientTest, ChangesNothing) {
  ChildProcess& component = *system().component;
  const std::string before = snapshot();
  const std::vector<std::string> tls = GetParam().tls(system());
  const std::vector<std::vector<std::string>> commands = {
      {"set", "Itinerix0", "RobotVelocity", "2.5"},
      {"connect", "Itinerix0:AreaInfoService", "AreaMapServer0:AreaInfoService"},
      {"activate", "Itinerix0"},
      {"exit", "Itinerix0"}};
  // Taken after the first snapshot, so that only what follows is counted.
  const std::size_t mark = component.log().size();
  for (const std::vector<std::string>& command : commands) {
    const Finished refused = run(system().rtctl(tls, command));
    // EXPECT lets the loop go on after a failure; the count below relies on all four commands
    // having run.
    EXPECT_EQ(refused.status, kUnreachable) << command.front() << ": " << refused.output;
  }
  // Read first: the snapshot's own calls come after every refused one, so
  // that a refusal logged late is in the log before it is counted below.
  EXPECT_EQ(snapshot(), before);
  if (GetParam().refusal != nullptr) {
    const std::regex refusal =
        logLine(std::string("WARN: tls: refused caller 127.0.0.1:<port>: ") + GetParam().refusal);
    EXPECT_EQ(waitForLines(component, mark, refusal, commands.size()), commands.size())
        << component.log().substr(mark);
  } else {
    // Absence cannot be waited for, so the log is read once, after the second snapshot's calls.
    EXPECT_EQ(linesSince(component.log(), mark, logLine("WARN: tls: <any>")), 0u)
        << component.log().substr(mark);
  }
  // Covers "exit", which would have ended the process.
  EXPECT_TRUE(component.running());
}

INSTANTIATE_TEST_SUITE_P(Clients, RefusedClientTest, ::testing::ValuesIn(kRefusedClients),
                         itinerix::test::CaseName());

TEST_F(TlsProcessTest, TlsClientWithoutCertificateIsRefused) {
  ChildProcess& component = *system().component;
  const std::string before = snapshot();
  const std::size_t mark = component.log().size();
  const Finished handshake =
      run({"/usr/bin/openssl", "s_client", "-connect",
           "127.0.0.1:" + std::to_string(system().componentPort), "-CAfile", system().ca.caFile()});
  EXPECT_EQ(waitForLines(component, mark,
                         logLine("WARN: tls: refused caller 127.0.0.1:<port>: peer did not return "
                                 "a certificate"),
                         1),
            1u)
      << component.log().substr(mark) << handshake.output;
  EXPECT_EQ(snapshot(), before);
}

// Probes every port the component listens on with a plain GIOP request and expects silence there
// and one refusal in the log for each probe. The same probe must then succeed on the plain server,
// or silence would prove nothing.
TEST_F(TlsProcessTest, NoPortAnswersPlainGiop) {
  ChildProcess& component = *system().component;
  const std::vector<int> ports = itinerix::test::listeningPorts(component.pid());
  // Without any port the loop would not run and zero refusals would match zero ports, so the test
  // would pass without checking anything.
  ASSERT_FALSE(ports.empty());
  const std::size_t mark = component.log().size();
  for (int port : ports) EXPECT_FALSE(itinerix::test::answersPlainGiop(port)) << port;
  // One refusal for each probe.
  EXPECT_EQ(
      waitForLines(component, mark,
                   logLine("WARN: tls: refused caller 127.0.0.1:<port>: it does not speak TLS"),
                   ports.size()),
      ports.size())
      << component.log().substr(mark);
  // The plain process beside it does answer: the probe is sound.
  const std::vector<int> plainPorts = itinerix::test::listeningPorts(system().plainServer->pid());
  ASSERT_FALSE(plainPorts.empty());
  bool plainAnswers = false;
  // One answering port is enough; once it is found, the short circuit skips the remaining probes.
  for (int port : plainPorts) plainAnswers = plainAnswers || itinerix::test::answersPlainGiop(port);
  EXPECT_TRUE(plainAnswers);
}

// Here the client does the refusing: the message is looked for in rtctl's own output, not in the
// server's log.
TEST_F(TlsProcessTest, TlsProcessDoesNotCallAPlainOne) {
  const Finished refused =
      run(system().rtctl(system().operatorTls(), {"show", "AreaMapServer0", "state"}));
  EXPECT_EQ(refused.status, kUnreachable) << refused.output;
  EXPECT_NE(refused.output.find("ERROR: tls: refused to call giop:tcp:127.0.0.1:"),
            std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find(" without TLS (only the naming service is called in plain TCP)"),
            std::string::npos)
      << refused.output;
}

TEST_F(TlsProcessTest, PasswordOnTheCommandLineIsWarnedAbout) {
  std::string password;
  // getline drops the newline, leaving the bare password for the option below.
  std::getline(std::ifstream(system().ca.passwordFile()), password);
  // Naming is switched off so that this second component does not register beside the shared one.
  ChildProcess warned(
      ChildLaunch{{ITINERIX_COMP_PATH, "-f", SOURCE_DIR "/rtc.conf", "-o", "naming.enable: NO",
                   "-o", "corba.ssl.certificate_authority_file: " + system().ca.caFile(), "-o",
                   "corba.ssl.key_file: " + system().componentKey, "-o",
                   "corba.ssl.key_file_password: " + password},
                  {},
                  Captured::kError,
                  ""});
  EXPECT_TRUE(warned.waitForLog(
      "WARN: manager: corba.ssl.key_file_password on the command line is visible to every user of "
      "this machine; name a file only its owner can read in corba.ssl.key_file_password_file "
      "instead\n",
      kStartBound))
      << warned.log();
  // The warning must not stop the start-up, so the component's usual output is expected too.
  EXPECT_TRUE(warned.waitForLog("Itinerix Component", kStartBound)) << warned.log();
  warned.stop(Seconds(10));
}

// One faulty TLS setting and the message it must cause. Both parts are functions because they
// contain paths that exist only once the System has been built.
struct BadSetting {
  const char* name;
  // The -o options in place of the right ones, and the line expected.
  std::vector<std::string> (*options)(const System&);
  std::string (*line)(const System&);
};

// Each case replaces just one of the three right options, so the message can only come from that
// one.
const BadSetting kBadSettings[] = {
    {"WrongPassword",
     [](const System& s) { return tlsOptions(s.ca.caFile(), s.componentKey, s.wrongPassword); },
     [](const System& s) {
       return "ItinerixComp: corba.ssl.key_file: " + s.componentKey +
              ": no private key opens with the given password (wrong or missing "
              "corba.ssl.key_file_password)\n";
     }},
    {"UnreadablePasswordFile",
     [](const System& s) {
       return tlsOptions(s.ca.caFile(), s.componentKey, s.dir.path() + "/none");
     },
     [](const System& s) {
       return "ItinerixComp: corba.ssl.key_file_password_file: " + s.dir.path() +
              "/none: cannot be read (No such file or directory)\n";
     }},
    {"MissingCertificateAuthority",
     [](const System& s) {
       return tlsOptions(s.dir.path() + "/none.pem", s.componentKey, s.ca.passwordFile());
     },
     [](const System& s) {
       return "ItinerixComp: corba.ssl.certificate_authority_file: " + s.dir.path() +
              "/none.pem: cannot be read (No such file or directory)\n";
     }},
};

class BadSettingTest : public TlsProcessTest, public ::testing::WithParamInterface<BadSetting> {};

// Expects start-up to end with status 1 and the log to consist of the expected line alone. Because
// the whole log is compared, any further output, such as a second message, fails the test.
TEST_P(BadSettingTest, StopsStartUpWithOneLine) {
  ChildProcess refused(ChildLaunch{
      joined({ITINERIX_COMP_PATH, "-f", SOURCE_DIR "/rtc.conf", "-o", "naming.enable: NO"},
             GetParam().options(system())),
      {},
      Captured::kError,
      ""});
  const int status = refused.waitForExit(kRunBound);
  // WEXITSTATUS means something only after a normal exit, so the test stops here otherwise.
  ASSERT_TRUE(status >= 0 && WIFEXITED(status)) << refused.log();
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(refused.log(), GetParam().line(system()));
}

INSTANTIATE_TEST_SUITE_P(Settings, BadSettingTest, ::testing::ValuesIn(kBadSettings),
                         itinerix::test::CaseName());

}  // namespace
