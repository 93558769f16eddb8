#!/usr/bin/env bash
# Measures transit-server under the load of a campaign's busiest hour: a
# fresh campaign of timings of the transit of Venus of 2004, the server on a
# port of the loopback with the rate limit off, 50 clients posting 10,000
# entries in all (the rows of tests/data's simulated campaign, renamed per
# pass) while 10 more read /result and /api/result; then the export, which
# must hold every entry answered.  Prints SQLite's own committed inserts in
# the same folder (build/bench/sqlite_floor), what build/bench/server_load
# measured, and the server's peak memory.
# Run by hand, not as a test; it judges nothing but the entries lost (exit
# status 1 then).  It needs a build with -DTRANSIT_BENCHMARKS=ON:
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTRANSIT_BENCHMARKS=ON \
#     -DTRANSIT_TESTS=OFF && cmake --build build-bench -j2
#   bench/server.sh [BUILD_DIR]       (default: build-bench)
# ENTRIES, POSTERS and READERS in the environment change the counts.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build-bench}")
server=$build/server/transit-server
load=$build/bench/server_load
timings=$here/../tests/data/campaign-2004-venus-timings.csv
stop_wait=30  # seconds for the server to end after SIGTERM
. "$here/serve.sh"

"$server" init --db "$work/campaign.db" --date 2004-06-08 --planet venus --kind timings \
  --title "Load benchmark" > "$work/init.txt"
token=$(sed -n 's/^token: //p' "$work/init.txt")

serve server.sh /usr/bin/time -f %M -o "$work/memory.txt" \
  "$server" --db "$work/campaign.db" --listen 127.0.0.1:0 --rate-limit 0

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
# SQLite's own committed inserts in the same folder, first: the floor the
# server's throughput stands on.
"$build/bench/sqlite_floor" "$work" "${FLOOR_INSERTS:-2000}"
status=0
"$load" "$port" "$token" "$timings" "${ENTRIES:-10000}" "${POSTERS:-50}" "${READERS:-10}" ||
  status=$?

# /usr/bin/time passes SIGTERM on to the server only as its parent: signal
# the server itself.
server_pid=$(pgrep -P "$pid" -x transit-server || true)
kill -TERM "${server_pid:-$pid}"
for ((i = 0; i < stop_wait * 10; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
wait "$pid" || { echo "server.sh: the server did not end cleanly" >&2; status=1; }
pid=
echo "  server's peak memory       $(tail -n 1 "$work/memory.txt") KiB"
echo "  database                   $(du -k "$work/campaign.db" | cut -f1) KiB"
[ -s "$work/err.txt" ] && { echo "server's standard error:"; cat "$work/err.txt"; }
exit "$status"
