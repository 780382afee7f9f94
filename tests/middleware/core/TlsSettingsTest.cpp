/*
 * Checks how TLS settings are read from coil::Properties and which error text comes back. Each
 * parameterized case takes a configuration that works, applies its own change, reads it and
 * compares the whole error, which is empty for a usable configuration. The certificate and key
 * files are shared by the cases, so a case may alter its configuration but not the files. Two
 * plain tests cover when TLS counts as requested and how the key password is removed from a copy
 * of the configuration.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/TlsSettings.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace {

using itinerix::test::TempDir;
using itinerix::test::TestCertificates;

// One CA, a good process certificate and the bad files, made once.
struct Files {
  // Members are initialised in declaration order: ca needs the path of dir, and good and other
  // need ca. Destruction runs in reverse, so dir goes last.
  TempDir dir;
  TestCertificates ca{dir.path(), "settings"};
  std::string good = ca.issue("good");
  std::string other = ca.issue("other");
  std::string mismatched = dir.path() + "/mismatched.pem";
  std::string notPem = dir.path() + "/not.pem";
  std::string wrongPassword = dir.path() + "/wrong.password";
  // A path only; no file is created there, which is what makes opening it fail.
  std::string missing = dir.path() + "/missing.pem";

  // The body runs after the member initialisers, so the files issued for good and other can be
  // read here. The temporary streams close at the end of each statement, which flushes the
  // contents before a test reads them.
  Files() {
    // The good certificate with the other one's key.
    std::ofstream(mismatched) << std::ifstream(dir.path() + "/good.crt").rdbuf()
                              << std::ifstream(dir.path() + "/other.key").rdbuf();
    std::ofstream(notPem) << "plain text\n";
    std::ofstream(wrongPassword) << "not the password\n";
  }
};

Files& files() {
  // Destroyed at exit, so that the keys made for the tests go with it.
  static Files shared;
  return shared;
}

// Returns a fresh object on each call, so one case's change cannot reach the next. The password is
// given through its file, which the password cases below rely on.
coil::Properties goodSettings() {
  coil::Properties config;
  config.setProperty("corba.ssl.certificate_authority_file", files().ca.caFile());
  config.setProperty("corba.ssl.key_file", files().good);
  config.setProperty("corba.ssl.key_file_password_file", files().ca.passwordFile());
  return config;
}

// Both members are functions because the rows are built during static initialisation, while the
// paths they mention come from files(), which is first needed when a test runs.
struct SettingsCase {
  const char* name;
  std::function<void(coil::Properties&)> change;
  std::function<std::string()> error;  // expected; empty: usable
};

using itinerix::test::operator<<;

class TlsSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(TlsSettingsTest, NameTheKeyTheFileAndTheProblem) {
  coil::Properties config = goodSettings();
  GetParam().change(config);
  // The full text is compared, so a reworded message or a changed key name has to be changed in
  // the rows too.
  EXPECT_EQ(RTC::core::readTlsSettings(config).error, GetParam().error());
}

// At namespace scope, so the lambdas below can use the key names without capturing them.
const std::string kCa = "corba.ssl.certificate_authority_file";
const std::string kKey = "corba.ssl.key_file";

// The first and last rows are usable; each of the others brings in one problem. An empty value
// counts as not set, as CaNotSet shows.
INSTANTIATE_TEST_SUITE_P(
    Files, TlsSettingsTest,
    ::testing::Values(
        SettingsCase{"Usable", [](coil::Properties&) {}, [] { return std::string(); }},
        SettingsCase{
            "MissingCaFile", [](coil::Properties& c) { c.setProperty(kCa, files().missing); },
            [] {
              return kCa + ": " + files().missing + ": cannot be read (No such file or directory)";
            }},
        SettingsCase{"CaFileWithoutCertificate",
                     [](coil::Properties& c) { c.setProperty(kCa, files().notPem); },
                     [] { return kCa + ": " + files().notPem + ": holds no PEM certificate"; }},
        SettingsCase{"CaNotSet", [](coil::Properties& c) { c.setProperty(kCa, ""); },
                     [] { return kCa + " is not set (TLS mode needs it)"; }},
        SettingsCase{
            "MissingKeyFile", [](coil::Properties& c) { c.setProperty(kKey, files().missing); },
            [] {
              return kKey + ": " + files().missing + ": cannot be read (No such file or directory)";
            }},
        SettingsCase{"WrongPassword",
                     [](coil::Properties& c) {
                       c.setProperty("corba.ssl.key_file_password_file", files().wrongPassword);
                     },
                     [] {
                       // Reported against the key file, not the password file: the latter reads
                       // well, and the wrong password shows only when the key is opened.
                       return kKey + ": " + files().good +
                              ": no private key opens with the given password (wrong or "
                              "missing corba.ssl.key_file_password)";
                     }},
        SettingsCase{"KeyOfAnotherCertificate",
                     [](coil::Properties& c) { c.setProperty(kKey, files().mismatched); },
                     [] {
                       // The certificate and the key are each well formed and the key opens with
                       // the password, so only comparing the two reveals the problem.
                       return kKey + ": " + files().mismatched +
                              ": the private key does not match the certificate";
                     }},
        SettingsCase{"UnreadablePasswordFile",
                     [](coil::Properties& c) {
                       c.setProperty("corba.ssl.key_file_password_file", files().missing);
                     },
                     [] {
                       return "corba.ssl.key_file_password_file: " + files().missing +
                              ": cannot be read (No such file or directory)";
                     }},
        SettingsCase{"PasswordTwice",
                     [](coil::Properties& c) {
                       // The password file is still set by goodSettings(), so now both keys are
                       // present; that is refused rather than one of them taking precedence.
                       c.setProperty("corba.ssl.key_file_password", "test-only password");
                     },
                     [] {
                       return std::string(
                           "corba.ssl.key_file_password and corba.ssl.key_file_password_file "
                           "are both set; keep only corba.ssl.key_file_password_file");
                     }},
        SettingsCase{"PasswordInTheConfiguration",
                     [](coil::Properties& c) {
                       // Has to count as unset, or this row would end in the error of
                       // PasswordTwice.
                       c.setProperty("corba.ssl.key_file_password_file", "");
                       c.setProperty("corba.ssl.key_file_password", "test-only password");
                     },
                     [] { return std::string(); }}),
    itinerix::test::CaseName());

// Only keys under corba.ssl count, so corba.args leaves TLS off. The decision rests on the key
// being set: the test creates no k.pem.
TEST(TlsRequestedTest, AnyCorbaSslKeySwitchesTlsOn) {
  coil::Properties config;
  EXPECT_FALSE(RTC::core::tlsRequested(config));
  config.setProperty("corba.args", "-ORBgiopMaxMsgSize 100");
  EXPECT_FALSE(RTC::core::tlsRequested(config));
  config.setProperty("corba.ssl.key_file", "k.pem");
  EXPECT_TRUE(RTC::core::tlsRequested(config));
  EXPECT_FALSE(RTC::core::readTlsSettings(coil::Properties()).enabled);
}

TEST(TlsSecretsTest, TheKeyPasswordIsLeftOutOfWhatOthersRead) {
  coil::Properties config;
  config.setProperty("corba.ssl.key_file", "k.pem");
  config.setProperty("corba.ssl.key_file_password", "test-only password");
  config.setProperty("naming.enable", "YES");
  const coil::Properties shown = RTC::core::withoutSecrets(config);
  // Looks for the node, not its value, because a key left behind with an empty value would still
  // be there to find.
  EXPECT_EQ(shown.findNode("corba.ssl.key_file_password"), nullptr);
  EXPECT_EQ(shown.getProperty("corba.ssl.key_file"), "k.pem");
  EXPECT_EQ(shown.getProperty("naming.enable"), "YES");
  // The process itself keeps it.
  EXPECT_EQ(config.getProperty("corba.ssl.key_file_password"), "test-only password");
}

}  // namespace
