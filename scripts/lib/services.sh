# shellcheck shell=bash
# Sourced by the scripts that start services: a free loopback port, and a
# bounded wait for a service to answer.

# A port on 127.0.0.1 that nothing listens on, below the kernel's ephemeral
# range (from a random start in 20000-31999), so that an outgoing connection
# cannot take it between this check and the service's bind.
free_port() {
  python3 - <<'PY'
import random, socket
start = random.randrange(12000)
for k in range(12000):
    port = 20000 + (start + k) % 12000
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        continue
    finally:
        s.close()
    print(port)
    break
else:
    raise SystemExit("no free port in 20000-31999")
PY
}

# Runs a command until it succeeds, for up to $1 seconds.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
