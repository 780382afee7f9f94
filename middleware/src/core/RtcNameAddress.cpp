/*
 * Turns an rtcname address into a port reference in two steps. Parsing splits the text into
 * server, contexts, instance and port without any remote call. Resolving then expands the contexts
 * into naming paths, looks for the component under each in turn and returns the first port found.
 * Failures come back as a nil reference or false with an error text, and the call timeout applies
 * to the calling thread only while resolving.
 */
#include "RtcNameAddress.h"

#include <coil/stringutil.h>
#include <rtm/CORBA_RTCUtil.h>
#include <rtm/CorbaNaming.h>

#include <new>

#include "common/ExceptionText.h"
#include "common/HostPort.h"

namespace RTC {
namespace core {
namespace {

const std::string kScheme = "rtcname://";
// Wildcards expand to at most this many naming paths, whatever the service
// lists.
constexpr std::size_t kMaxCandidates = 1000;

// The contexts bound directly under path ("" for the root).
std::vector<std::string> subContexts(CorbaNaming& naming, const std::string& path) {
  std::vector<std::string> result;
  CosNaming::BindingList_var bindings;
  naming.list(path.c_str(), bindings);
  for (CORBA::ULong i = 0; i < bindings->length(); ++i) {
    // Bindings of plain objects are skipped, since a wildcard stands for a context to descend
    // into.
    if (bindings[i].binding_type != CosNaming::ncontext) continue;
    CORBA::String_var name = naming.toString(bindings[i].binding_name);
    result.push_back(path.empty() ? std::string(name.in()) : path + "/" + name.in());
  }
  return result;
}

// The naming paths of the contexts the address's context list matches.
std::vector<std::string> contextPaths(CorbaNaming& naming, const RtcNameAddress& address) {
  // Starts at the root and goes one level deeper per context. With "*" then "cell", and contexts
  // "a" and "b" at the root, the paths become "a" and "b", then "a/cell" and "b/cell". A literal
  // context is appended without checking that it exists.
  std::vector<std::string> paths{""};
  for (const std::string& context : address.contexts) {
    std::vector<std::string> next;
    for (const std::string& path : paths) {
      if (context == "*") {
        for (std::string& sub : subContexts(naming, path)) {
          // The cap applies at each level, so what is carried to the next stays bounded too;
          // further matches are dropped.
          if (next.size() < kMaxCandidates) next.push_back(std::move(sub));
        }
      } else if (next.size() < kMaxCandidates) {
        next.push_back(path.empty() ? context : path + "/" + context);
      }
    }
    paths.swap(next);
  }
  return paths;
}

// Nil stands for every ordinary miss, so one absent or dead candidate does not end the search over
// the remaining paths.
PortService_ptr portOf(CorbaNaming& naming, const std::string& name, const std::string& port) {
  try {
    CORBA::Object_var object = naming.resolve(name.c_str());
    RTObject_var component = RTObject::_narrow(object);
    if (CORBA::is_nil(component)) return PortService::_nil();
    return CORBA_RTCUtil::get_port_by_name(component.in(), port);
  } catch (const CosNaming::NamingContext::NotFound&) {
    return PortService::_nil();
  } catch (const CORBA::SystemException&) {
    // A stale binding of a component that is gone.
    return PortService::_nil();
  }
}

// Restores the thread's call timeout on every way out.
class ThreadCallTimeout {
 public:
  explicit ThreadCallTimeout(unsigned long ms) {
    omniORB::setClientThreadCallTimeout(static_cast<CORBA::ULong>(ms));
  }
  ~ThreadCallTimeout() { omniORB::setClientThreadCallTimeout(0); }
  ThreadCallTimeout(const ThreadCallTimeout&) = delete;
  ThreadCallTimeout& operator=(const ThreadCallTimeout&) = delete;
};

}  // namespace

bool isRtcNameAddress(const std::string& text) { return text.compare(0, kScheme.size(), kScheme) == 0; }

bool parseRtcNameAddress(const std::string& text, RtcNameAddress& address, std::string& error) {
  address = RtcNameAddress();
  if (!isRtcNameAddress(text)) {
    error = "\"" + text + "\" does not start with " + kScheme;
    return false;
  }
  const std::vector<std::string> parts = coil::split(text.substr(kScheme.size()), "/");
  if (parts.size() < 2 || parts.front().empty()) {
    error = "\"" + text + "\" names no naming service and component";
    return false;
  }
  const detail::HostPort server = detail::splitHostPort(parts.front());
  address.nameServer =
      detail::joinHostPort(server.host, server.port.empty() ? "2809" : server.port);
  // The first part is the server and the last the port, so only the parts between them are
  // contexts; there may be none.
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    if (parts[i].empty()) {
      error = "\"" + text + "\" has an empty context";
      return false;
    }
    address.contexts.push_back(parts[i]);
  }
  const std::string& last = parts.back();
  // The first dot ends the instance name; later dots belong to the port. Both sides must be
  // non-empty.
  const std::string::size_type dot = last.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) {
    error = "\"" + text + "\" does not end in <instance>.<port>";
    return false;
  }
  address.instance = last.substr(0, dot);
  address.port = last;
  return true;
}

PortService_ptr resolveRtcNamePort(CORBA::ORB_ptr orb, const RtcNameAddress& address,
                                   unsigned long timeoutMs, std::string& error) {
  // Set before the naming client is built, so its first contact is bounded too. The limit holds
  // for each remote call, not for the whole search.
  const ThreadCallTimeout bound(timeoutMs);
  try {
    CorbaNaming naming(orb, address.nameServer.c_str());
    for (const std::string& path : contextPaths(naming, address)) {
      // At the root the name is "arm0.rtc", below a context "cell/arm0.rtc".
      const std::string name = (path.empty() ? "" : path + "/") + address.instance + ".rtc";
      PortService_var port = portOf(naming, name, address.port);
      // _retn hands the reference to the caller, who must release it.
      if (!CORBA::is_nil(port)) return port._retn();
    }
    error = "no component " + address.instance + " with a port " + address.port +
            " in the naming service at " + address.nameServer;
  } catch (const std::bad_alloc&) {
    // Here bad_alloc is read as a failure to set up the naming client, not as a lack of memory.
    error = "the naming service at " + address.nameServer + " is not reachable";
  } catch (const CosNaming::NamingContext::NotFound&) {
    // portOf handles its own NotFound, so this one comes from listing a wildcard's parent path. It
    // must be caught ahead of CORBA::Exception, its base class.
    error = "the naming service at " + address.nameServer + " lacks a context of the address";
  } catch (const CORBA::Exception& e) {
    error = "the naming service at " + address.nameServer + " failed: " + detail::describe(e);
  }
  return PortService::_nil();
}

}  // namespace core
}  // namespace RTC
