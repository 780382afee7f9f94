/*
 * Expands name formats and keeps object names bound on a set of CORBA name servers. The
 * constructor just records the server addresses; connect() makes the contact when a name is first
 * bound, and a failed binding drops the connection so that the next attempt makes a new one.
 * bindObject() stores each name before binding it, which lets update() bind the whole list again
 * on servers that were down. m_mutex guards the names and the servers and is held during the
 * remote calls.
 */
#include "NamingManager.h"

#include <coil/stringutil.h>
#include <unistd.h>

#include <cstdlib>

#include "ManagerConfig.h"
#include "common/ExceptionText.h"

namespace RTC {
namespace core {
namespace {

std::string hostName() {
  // One byte less is passed than the array holds, so the zero fill ends the text even when a long
  // name is cut.
  char name[256] = {0};
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

std::string environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? value : "";
}

}  // namespace

std::string formatName(const std::string& format, const coil::Properties& component,
                       const coil::Properties& managerConfig) {
  std::string result;
  for (std::string::size_type i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '$' && i + 1 < format.size() && (format[i + 1] == '{' || format[i + 1] == '(')) {
      const char close = format[i + 1] == '{' ? '}' : ')';
      const std::string::size_type end = format.find(close, i + 2);
      // The bracket must close with its own kind: "${HOME)" finds no '}' and is copied as it
      // stands.
      if (end != std::string::npos) {
        result += environment(format.substr(i + 2, end - i - 2));
        // Leaves i on the closing bracket; the loop's ++i steps past it. The inserted value is not
        // expanded again.
        i = end;
        continue;
      }
    }
    // A '%' at the very end has no letter to go with and is copied as it is.
    if (c != '%' || i + 1 == format.size()) {
      result += c;
      continue;
    }
    const std::string instance = component.getProperty("instance_name");
    const std::string implementation = component.getProperty("implementation_id");
    switch (format[++i]) {
      case 'n':
        result += instance;
        break;
      case 't':
      case 'm':
        result += component.getProperty("type_name");
        break;
      case 'v':
        result += component.getProperty("version");
        break;
      case 'V':
        result += component.getProperty("vendor");
        break;
      case 'c':
        result += component.getProperty("category");
        break;
      case 'h':
        result += hostName();
        break;
      case 'M':
        result += managerConfig.getProperty("manager.name");
        break;
      case 'p':
        result += std::to_string(::getpid());
        break;
      case 'i':
        result += implementation;
        break;
      case 'N':
        // With implementation_id Console, instance_name Console0 gives 0, while Viewer0 lacks the
        // prefix and is kept whole.
        result += instance.compare(0, implementation.size(), implementation) == 0
                      ? instance.substr(implementation.size())
                      : instance;
        break;
      case '%':
        result += '%';
        break;
      default:
        // An unknown letter keeps its '%': "%x" stays "%x".
        result += '%';
        result += format[i];
        break;
    }
  }
  return result;
}

struct NamingManager::Server {
  std::string address;
  std::unique_ptr<CorbaNaming> naming;  // null until reached
  bool reported = false;                // the last failure has been logged
};

NamingManager::NamingManager(CORBA::ORB_ptr orb, const coil::Properties& config,
                             unsigned long callTimeoutMs)
    : m_orb(CORBA::ORB::_duplicate(orb)), m_timeoutMs(callTimeoutMs), rtclog("naming") {
  if (!isYes(config.getProperty("naming.enable"))) return;
  const std::string type = config.getProperty("naming.type");
  if (!coil::includes(type, "corba")) {
    RTC_WARN(
        ("naming.type \"%s\": only \"corba\" is supported; no names are registered", type.c_str()));
    return;
  }
  for (const std::string& address :
       coil::split(config.getProperty("corba.nameservers"), ",", true)) {
    m_servers.push_back(std::make_unique<Server>());
    m_servers.back()->address = address;
  }
}

// Defined here, where Server is complete: the header just declares it, and destroying the
// unique_ptrs needs its full definition.
NamingManager::~NamingManager() = default;

bool NamingManager::connect(Server& server, bool report) {
  if (server.naming) return true;
  try {
    const std::string location = "corbaloc::" + server.address + "/NameService";
    CORBA::Object_var object = m_orb->string_to_object(location.c_str());
    // Set before _narrow, which may itself call the server, so that the limit covers that call
    // too.
    omniORB::setClientCallTimeout(object, static_cast<CORBA::ULong>(m_timeoutMs));
    CosNaming::NamingContext_var root = CosNaming::NamingContext::_narrow(object);
    if (CORBA::is_nil(root)) throw CORBA::BAD_PARAM();
    server.naming = std::make_unique<CorbaNaming>(m_orb, root);
    server.reported = false;
    return true;
  } catch (...) {
    // reported keeps a server that stays down from being logged at every update(); a successful
    // connection clears it.
    if (report || !server.reported) {
      RTC_WARN(("name server %s unreachable: %s; carrying on without it", server.address.c_str(),
                detail::describeCurrentException().c_str()));
    }
    server.reported = true;
    return false;
  }
}

void NamingManager::bindOn(Server& server, const std::string& name, CORBA::Object_ptr obj,
                           bool report) {
  if (!connect(server, report)) return;
  try {
    server.naming->rebindByString(name.c_str(), obj, true);
    RTC_INFO(("bound %s on %s", name.c_str(), server.address.c_str()));
  } catch (...) {
    RTC_WARN(("binding %s on %s failed: %s", name.c_str(), server.address.c_str(),
              detail::describeCurrentException().c_str()));
    server.naming.reset();  // reconnect next time
    server.reported = true;
  }
}

void NamingManager::bindObject(const std::string& name, CORBA::Object_ptr obj) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The list needs a reference of its own; obj still belongs to the caller.
  m_names.emplace_back(name, CORBA::Object::_duplicate(obj));
  for (auto& server : m_servers) bindOn(*server, name, obj, false);
}

void NamingManager::unbindObject(const std::string& name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto it = m_names.begin(); it != m_names.end();) {
    // Drops every entry of this name, since binding one name twice leaves two; update() would
    // otherwise put it back.
    it = it->first == name ? m_names.erase(it) : it + 1;
  }
  for (auto& server : m_servers) {
    if (!server->naming) continue;
    try {
      server->naming->unbind(name.c_str());
    } catch (const CosNaming::NamingContext::NotFound&) {
      // Already gone (a restarted name server, or someone else removed it).
    } catch (...) {
      RTC_WARN(("unbinding %s on %s failed: %s", name.c_str(), server->address.c_str(),
                detail::describeCurrentException().c_str()));
    }
  }
}

void NamingManager::update() {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& server : m_servers) {
    for (const auto& entry : m_names) bindOn(*server, entry.first, entry.second, false);
  }
}

}  // namespace core
}  // namespace RTC
