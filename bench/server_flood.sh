#!/usr/bin/env bash
# Measures transit-server's memory and its answers under hostile
# connections: a fresh campaign, the server on a port of the loopback, and
# build/bench/server_flood for SECONDS (default 15): FLOODS (8) connections
# streaming header lines as fast as they can, each reconnecting when cut,
# SLOW (200) sending a header line every 2 s, each from its own address,
# and a fresh request for /api/result every half second.  Prints the
# server's memory before, the highest sampled and its peak, and what became
# of each kind of connection.
# Run by hand, not as a test; it judges nothing.  It needs a build with
# -DTRANSIT_BENCHMARKS=ON:
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTRANSIT_BENCHMARKS=ON \
#     -DTRANSIT_TESTS=OFF && cmake --build build-bench -j2
#   bench/server_flood.sh [BUILD_DIR]       (default: build-bench)
set -euo pipefail
build=$(realpath "${1:-build-bench}")
server=$build/server/transit-server
flood=$build/bench/server_flood
. "$(dirname "$0")/serve.sh"

"$server" init --db "$work/campaign.db" --date 2004-06-08 --planet venus --kind timings \
  --title "Flood benchmark" > /dev/null
serve server_flood.sh "$server" --db "$work/campaign.db" --listen 127.0.0.1:0

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
"$flood" "$port" "$pid" "${SECONDS_RUN:-15}" "${FLOODS:-8}" "${SLOW:-200}"
kill -TERM "$pid"
wait "$pid" || { echo "server_flood.sh: the server did not end cleanly" >&2; exit 1; }
pid=
[ -s "$work/err.txt" ] && { echo "server's standard error:"; cat "$work/err.txt"; }
exit 0
