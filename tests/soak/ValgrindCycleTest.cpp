// One full planning cycle of ItinerixComp under valgrind memcheck, from start
// to SIGTERM: the service connected to a map server process, both inputs
// delivered, the path and the status published. Expects no memcheck error
// and no definitely lost block.
#include <signal.h>

#include <algorithm>
#include <regex>

#include "Figures.h"
#include "Fixture.h"
#include "support/TextFile.h"

namespace itinerix::fault {
namespace {

using test::readTextFile;

// The number after `label` in valgrind's summary, or -1 when absent.
long summaryNumber(const std::string& log, const std::string& pattern) {
  std::smatch match;
  if (!std::regex_search(log, match, std::regex(pattern))) return -1;
  std::string digits = match[1];
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  return std::stol(digits);
}

class ValgrindCycle : public ComponentFault {};

TEST_F(ValgrindCycle, OneFullCycleHasNoMemcheckErrorAndNoDefiniteLeak) {
  const std::string log = m_dir.path() + "/valgrind.log";
  m_server = std::make_unique<MapServer>(m_dir, "serve");
  const Stopwatch total;
  m_itinerix = std::make_unique<ItinerixProcess>(
      m_dir, m_names, std::vector<std::string>{},
      std::vector<std::string>{VALGRIND_EXECUTABLE, "--tool=memcheck", "--leak-check=full",
                               "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
                               "--num-callers=30", "--suppressions=" VALGRIND_SUPPRESSIONS,
                               "--log-file=" + log},
      Seconds(180));
  m_peer = std::make_unique<Peer>();
  m_peer->connectData(*m_itinerix);
  ASSERT_FALSE(connectService(m_itinerix->port("AreaInfoService"), m_server->ior()).empty());
  ASSERT_EQ(m_itinerix->ec()->activate_component(m_itinerix->rtc()), RTC::RTC_OK);
  ASSERT_TRUE(m_itinerix->waitForState(RTC::ACTIVE_STATE, Seconds(60)));
  requestPlan();
  ASSERT_TRUE(m_peer->waitForMessages(1, Seconds(120)));
  EXPECT_EQ(m_peer->messages().back(), "Itinerix:SUCCESS");
  EXPECT_EQ(m_itinerix->ec()->deactivate_component(m_itinerix->rtc()), RTC::RTC_OK);
  m_peer.reset();

  m_itinerix->process().signal(SIGTERM);
  ASSERT_NE(m_itinerix->process().waitExit(Seconds(180)), -1) << readTextFile(log);
  const std::string text = readTextFile(log);
  const long errors = summaryNumber(text, R"(ERROR SUMMARY: ([0-9,]+) errors)");
  const long definite = summaryNumber(text, R"(definitely lost: ([0-9,]+) bytes)");
  figure("valgrind: errors", std::to_string(errors));
  figure("valgrind: definitely lost (bytes)", std::to_string(definite < 0 ? 0 : definite));
  figure("valgrind: run time (s)", std::to_string(total.seconds()));
  EXPECT_EQ(errors, 0) << text;
  // No "definitely lost" line at all means no leak of that kind.
  EXPECT_LE(definite, 0) << text;
}

}  // namespace
}  // namespace itinerix::fault
