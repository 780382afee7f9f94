// The connectors of a data port, kept in connection order and found by
// connector id. The caller holds the lock that guards the list.
#ifndef RTM_SRC_PORTS_CONNECTORLIST_H
#define RTM_SRC_PORTS_CONNECTORLIST_H

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RTC {
namespace ports {

template <class Connector>
using ConnectorList = std::vector<std::shared_ptr<Connector>>;

template <class Connector>
std::shared_ptr<Connector> findById(const ConnectorList<Connector>& list, const std::string& id) {
  for (const auto& c : list) {
    if (c->id == id) return c;
  }
  return nullptr;
}

// Appends connector, or puts it in the place of the one with its id; gives
// back the one it replaced (null if none), which the caller releases.
template <class Connector>
std::shared_ptr<Connector> storeById(ConnectorList<Connector>& list,
                                     std::shared_ptr<Connector> connector) {
  auto it = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<Connector>& c) {
    return c->id == connector->id;
  });
  if (it == list.end()) {
    list.push_back(std::move(connector));
    return nullptr;
  }
  std::shared_ptr<Connector> replaced = std::move(*it);
  *it = std::move(connector);
  return replaced;
}

// Takes the connector with id out of the list (null if none).
template <class Connector>
std::shared_ptr<Connector> removeById(ConnectorList<Connector>& list, const std::string& id) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const std::shared_ptr<Connector>& c) { return c->id == id; });
  if (it == list.end()) return nullptr;
  std::shared_ptr<Connector> removed = std::move(*it);
  list.erase(it);
  return removed;
}

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_CONNECTORLIST_H
