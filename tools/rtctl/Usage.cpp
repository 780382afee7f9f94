/*
 * Holds the help text as one constant string. It is written by hand, not derived from the parsers,
 * so a change to an option, a default or an exit status has to be made here as well. The naming
 * service and timeout defaults repeat those of SessionOptions, and the parts of show those that
 * runShow accepts.
 */
#include "Usage.h"

namespace rtctl {

// The header's extern declaration gives this const pointer external linkage; without that include
// it would be local to this file and its users would not link. In the raw string, line breaks,
// quotes and backslashes stand for themselves and $RTCTL_NS is printed as written. The first
// closing parenthesis directly followed by a double quote ends the text, so that pair cannot occur
// inside it. The text starts right after the opening parenthesis, which avoids an empty first
// line, and it ends with its own line break.
const char* const kUsage =
    R"(usage: rtctl [--ns HOST:PORT] [--endpoint HOST] [--timeout SECONDS] [-f FILE] [-o SETTING]
             COMMAND ARGS...
Operates RT-components registered in a CORBA naming service.

Commands:
  list [CONTEXT]                     every name below CONTEXT (default: all) with its state
  show COMP [ports|state|config|connections]
                                     profile, state, ports, connections, configuration sets
  connect COMP:PORT COMP:PORT [KEY=VALUE ...]
                                     connect two data ports (push, corba_cdr, "new") or two
                                     service ports; KEY=VALUE adds connector properties
                                     (name=TEXT names the connector)
  disconnect COMP:PORT [COMP:PORT]   remove the port's connections (with that peer only)
  activate COMP | deactivate COMP | reset COMP
                                     change the state in the first execution context and wait
                                     until it is reached
  set COMP PARAM VALUE [--set SET] [--activate SET]
                                     change one configuration value in SET (default: the
                                     active set); the active set stays active unless
                                     --activate names another; says which set is active
  set COMP --activate SET            make SET the active configuration set
  send-start COMP[:PORT] X,Y[,H] [--hold SECONDS]
                                     write one TimedPose2D (default port "start")
  send-goal COMP[:PORT] X,Y[,H] [X,Y[,H] ...] | --empty [--hold SECONDS]
                                     write one TimedPose2DSeq (default port "goal");
                                     both keep their connection SECONDS (default 1) after
                                     the write, so that the component reads the sample
  watch COMP:PORT [COMP:PORT ...] [--count N] [--wait SECONDS] [--json] [--save FILE]
                                     print what arrives on output ports until N samples have
                                     arrived on each (default: until Ctrl-C) or SECONDS pass
                                     (an error if fewer than N came); --json prints JSON lines,
                                     --save appends them to FILE as well
  exit COMP                          end the component

COMP is an instance name such as Itinerix0 (looked up in the whole naming service) or a
name path such as myhost.host_cxt/Itinerix0.rtc, optionally prefixed by HOST:PORT/ to use
another naming service. Headings are in radians.

Options:
  --ns HOST:PORT       naming service (default 127.0.0.1:2809, or $RTCTL_NS)
  --endpoint HOST      address where send-* and watch listen for the component (default: the
                       address of this host by which the naming service is reached)
  --timeout SECONDS    limit for each remote call and state change (default 10)
  -f FILE              TLS mode with the corba.ssl.* settings of FILE (a component's
                       rtc.conf serves; its other lines are ignored)
  -o "corba.ssl.KEY: VALUE"
                       one TLS setting (repeatable); a key password belongs in the file
                       that corba.ssl.key_file_password_file names, not on a command line
  --help               this text

Exit status: 0 done, 1 refused or not completed, 2 bad command line, 3 unknown component,
port, parameter or set, 4 naming service or component not reachable.
)";

}  // namespace rtctl
