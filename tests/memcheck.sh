#!/usr/bin/env bash
# valgrind memcheck on the four programs: no error and no leak of any kind,
# on transit's built-in example and a run of 1,000 observations, on
# transit-almanac's answers, table and list of transits, on
# transit-campaign's example campaign with its CSV file and picture, and on
# transit-server's --help, init and a short serve: a few requests over the
# loopback, then SIGTERM.
# Usage: tests/memcheck.sh BUILD_DIR   (a build without the sanitizers, linked
# dynamically: -DTRANSIT_STATIC_LINK=OFF, so that valgrind sees every allocation)
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
examples=$(realpath "$(dirname "$0")/../examples")
transit=$build/transit
almanac=$build/almanac/transit-almanac
campaign=$build/campaign/transit-campaign
server=$build/server/transit-server
folder=$(mktemp -d)  # no introduction file there
trap 'rm -rf "$folder"' EXIT

memcheck() {  # NAME INPUT_FILE PROGRAM [ARGUMENTS...]
  local name=$1 input=$2
  shift 2
  echo "memcheck: $name"
  (cd "$folder" && valgrind --quiet --error-exitcode=99 --leak-check=full \
     --show-leak-kinds=all --errors-for-leak-kinds=all "$@" < "$input" > /dev/null)
}

memcheck "transit, the built-in example" /dev/null "$transit"
# Enter at the 12 setup questions and at the 5 questions of each observation.
head -c $((12 + 5 * 1000)) /dev/zero | tr '\0' '\n' > "$folder/observations"
memcheck "transit, 1,000 observations" "$folder/observations" "$transit"

memcheck "transit-almanac, answers" /dev/null "$almanac" --answers 2012-06-06 01:30:00
memcheck "transit-almanac, a table" /dev/null "$almanac" --site 52.374,9.763 2016-05-09
memcheck "transit-almanac, transits" /dev/null "$almanac" --transits 2012 2019

memcheck "transit-campaign, the example campaign" /dev/null "$campaign" --date 2012-06-06 \
  --csv campaign.csv --svg campaign.svg "$examples/campaign-2012-venus.csv"
[ -s "$folder/campaign.csv" ] && [ -s "$folder/campaign.svg" ] ||
  { echo "memcheck: transit-campaign wrote no CSV file or picture" >&2; exit 1; }
memcheck "transit-server, --help" /dev/null "$server" --help
memcheck "transit-server, init" /dev/null "$server" init --db campaign.db --date 2004-06-08 \
  --planet venus --kind timings --title "Memcheck"

# ask PORT METHOD PATH [JSON]: one request over bash's own TCP, with the
# site's key of $key when it is set, answered with 2xx (the whole answer in
# $answer).
key=
ask() {
  local port=$1 method=$2 path=$3 body=${4:-}
  exec 4<>"/dev/tcp/127.0.0.1/$port"
  printf '%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n' "$method" "$path" >&4
  [ -z "$key" ] || printf 'Authorization: Bearer %s\r\n' "$key" >&4
  [ -z "$body" ] || printf 'Content-Type: application/json\r\nContent-Length: %d\r\n' \
    "${#body}" >&4
  printf '\r\n%s' "$body" >&4
  answer=$(timeout 120 cat <&4)
  exec 4<&-
  case $answer in
    "HTTP/1.1 2"*) ;;
    *) echo "memcheck: $method $path: ${answer%%$'\r'*}" >&2; return 1 ;;
  esac
}

# The server under valgrind, which takes seconds to start it: it must
# listen within a minute, answer, and end cleanly on SIGTERM.
echo "memcheck: transit-server, a short serve"
mkfifo "$folder/listening"
(cd "$folder" && exec valgrind --quiet --error-exitcode=99 --leak-check=full \
  --show-leak-kinds=all --errors-for-leak-kinds=all "$server" --db campaign.db \
  --listen 127.0.0.1:0 < /dev/null > "$folder/listening") &
pid=$!
exec 3< "$folder/listening"
read -r -t 60 line <&3 || { echo "memcheck: transit-server did not listen" >&2; kill -KILL $pid; exit 1; }
port=${line##*:}
port=${port%/}
site='{"observer": "Memcheck 1", "latitude": 51.858, "longitude": -0.696, "height": 67}'
entry='{"observer": "Memcheck 1", "latitude": 51.858, "longitude": -0.696, "height": 67,
  "contact": "II", "date": "2004-06-08", "time": "05:40:28.39"}'
ask "$port" POST /api/sites "$site" || { kill -KILL $pid; exit 1; }
key=$(printf '%s' "$answer" | sed -n 's/.*"key": "\([A-Za-z0-9_-]*\)".*/\1/p')
for request in "POST /api/entries" "GET /api/entries" "GET /api/result" "GET /" "GET /result"; do
  ask "$port" $request "$([ "$request" = "POST /api/entries" ] && echo "$entry")" ||
    { kill -KILL $pid; exit 1; }
done
kill -TERM $pid
for ((i = 0; i < 1200; i++)); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { echo "memcheck: SIGTERM did not end transit-server" >&2; kill -KILL $pid; }
wait $pid
exec 3<&-
echo "memcheck: clean"
