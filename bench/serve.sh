# Sourced by the server's benchmarks: a scratch folder removed at the end,
# and the server started on a free port of the loopback.
#
# After sourcing: $work, the scratch folder; serve NAME COMMAND... runs
# COMMAND (the server, or a wrapper of it) in the background with its
# standard output on a pipe and its standard error in $work/err.txt, waits
# for its line "listening on", and sets $pid and $port.  NAME heads the
# messages of a failure.

listen_wait=20  # seconds for the server to say where it listens

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

serve() {
  local name=$1 line
  shift
  mkfifo "$work/out"
  "$@" > "$work/out" 2> "$work/err.txt" &
  pid=$!
  exec 3< "$work/out"
  read -r -t "$listen_wait" line <&3 || { echo "$name: the server did not listen" >&2; exit 1; }
  port=$(printf '%s\n' "$line" |
    sed -n 's|^transit-server: listening on http://127.0.0.1:\([0-9]*\)/$|\1|p')
  [ -n "$port" ] || { echo "$name: not the server's line: $line" >&2; exit 1; }
}
