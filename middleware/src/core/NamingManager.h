// Registration of object names on the name servers of corba.nameservers.
// A name server that cannot be reached is reported once and retried by
// update(); the process carries on without it. Thread-safe.
#ifndef RTM_SRC_CORE_NAMINGMANAGER_H
#define RTM_SRC_CORE_NAMINGMANAGER_H

#include <coil/Properties.h>
#include <rtm/CorbaNaming.h>
#include <rtm/SystemLogger.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace RTC {
namespace core {

// Expands a naming format: %n instance_name, %t and %m type_name, %v
// version, %V vendor, %c category, %h host name, %M manager.name, %p process
// id, %i implementation_id, %N the instance number (instance_name without
// the implementation_id prefix), %% a '%', ${VAR} and $(VAR) environment
// variables.
std::string formatName(const std::string& format, const coil::Properties& component,
                       const coil::Properties& managerConfig);

class NamingManager {
 public:
  // Reads naming.enable, naming.type and corba.nameservers. Each call on a
  // name server is bounded by callTimeoutMs.
  NamingManager(CORBA::ORB_ptr orb, const coil::Properties& config, unsigned long callTimeoutMs);
  ~NamingManager();

  void bindObject(const std::string& name, CORBA::Object_ptr obj);
  void unbindObject(const std::string& name);
  // Binds every registered name again: brings restarted or late name servers
  // up to date.
  void update();

 private:
  struct Server;

  bool connect(Server& server, bool report);
  void bindOn(Server& server, const std::string& name, CORBA::Object_ptr obj, bool report);

  CORBA::ORB_var m_orb;
  unsigned long m_timeoutMs;
  Logger rtclog;
  std::mutex m_mutex;  // serialises all naming traffic
  std::vector<std::unique_ptr<Server>> m_servers;
  std::vector<std::pair<std::string, CORBA::Object_var>> m_names;
};

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_NAMINGMANAGER_H
