/*
 * Screens a connector profile step by step and returns the text of the first failure. Each step
 * runs only while the problem is still empty, and the port count is bounded before the ports are
 * compared, which limits the hashing and comparing. An empty string stands for success throughout.
 */
#include "ports/ConnectorProfileCheck.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "common/InputLimits.h"

namespace RTC {
namespace ports {
namespace {

// Equivalent references hash alike, so only ports in one bucket are compared.
bool listsAPortTwice(const PortServiceList& ports) {
  std::unordered_map<CORBA::ULong, std::vector<CORBA::ULong>> buckets;
  for (CORBA::ULong i = 0; i < ports.length(); ++i) {
    // Nil entries are left out, so several of them do not count as a repeated port.
    if (CORBA::is_nil(ports[i])) continue;
    std::vector<CORBA::ULong>& bucket = buckets[ports[i]->_hash(0xffffffffu)];
    for (CORBA::ULong j : bucket) {
      if (ports[j]->_is_equivalent(ports[i])) return true;
    }
    bucket.push_back(i);
  }
  return false;
}

// An empty problem must stay empty, because the caller reads it as success.
std::string withContext(const std::string& problem) {
  return problem.empty() ? problem : "connector profile: " + problem;
}

}  // namespace

std::string connectorProfileProblem(const ConnectorProfile& profile) {
  std::string problem = withContext(detail::stringProblem("name", std::strlen(profile.name.in())));
  if (problem.empty())
    problem =
        withContext(detail::stringProblem("connector_id", std::strlen(profile.connector_id.in())));
  if (problem.empty())
    problem = withContext(
        detail::countProblem("ports", profile.ports.length(), detail::kMaxConnectorPorts));
  if (problem.empty()) problem = withContext(detail::nvListProblem(profile.properties));
  if (problem.empty() && listsAPortTwice(profile.ports))
    problem = "the connector profile lists a port more than once";
  return problem;
}

}  // namespace ports
}  // namespace RTC
