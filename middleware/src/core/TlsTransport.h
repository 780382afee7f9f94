// TLS mode of the ORB: omniORB's sslContext set from checked settings,
// callers required to present a certificate of the configured CA, their
// subjects logged, and calls without TLS refused except to the naming
// service (omniNames speaks plain TCP only).
#ifndef RTM_SRC_CORE_TLSTRANSPORT_H
#define RTM_SRC_CORE_TLSTRANSPORT_H

#include <coil/Properties.h>

#include "TlsSettings.h"

namespace RTC {
namespace core {

// Before the first use of OpenSSL: no clean-up of OpenSSL at exit. The
// ORB's threads are detached, and OpenSSL must not be torn down under one
// that is still ending.
void keepOpenSslUntilExit();

// Before ORB_init: once per process.
void prepareTls(const TlsSettings& settings);

// Before ORB_init in plain mode: the linked TLS transport, unused, would
// warn on every start that it has no CA. omniORB's other log lines still go
// to standard error; nothing is changed when corba.args names a trace file.
void quietenUnusedTls(const std::string& corbaArgs);

// After ORB_init, before the ORB starts its first thread (RootPOA): each
// of the ORB's threads frees its OpenSSL state before the ORB counts it as
// finished, that is before ORB::destroy() returns.
void releaseOpenSslStateOfOrbThreads();

// After ORB_init: the connection checks. nameServers is corba.nameservers,
// the only addresses still called in plain TCP.
void installTlsChecks(const std::string& nameServers);

}  // namespace core
}  // namespace RTC

#endif  // RTM_SRC_CORE_TLSTRANSPORT_H
