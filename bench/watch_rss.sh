#!/usr/bin/env bash
# The real program's resident memory over a watch of 1,000 simulated devices for some minutes,
# in network namespaces of its own (tests/e2e/lib.sh): lanorix watch --interval 1 against the
# simulator, whose device list changes every 10 seconds (10 devices leave for good as 10 new
# ones come, 10 take another address: read again on SIGHUP). VmRSS is sampled every 10
# seconds; prints the samples, the events told and the growth from the first minute's end to
# the last sample. Needs root (exits 77, skipped, without it).
# usage: bench/watch_rss.sh <lanorix binary> <devsim binary> [minutes, default 5]
set -u
lanorix=${1:?usage: watch_rss.sh <lanorix binary> <devsim binary> [minutes]}
devsim=${2:?usage: watch_rss.sh <lanorix binary> <devsim binary> [minutes]}
minutes=${3:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"

e2e_require_root
export LANORIX_E2E_DEADLINE=$((minutes * 60 + 120))
e2e_init
e2e_netns_setup wrss

# Generation G: device i (0 to 999) has MAC number i, but every hundredth one i + 1000 * G (one
# that left and one that came in its place); those at 50 past every hundred moved G times.
devices() {
  awk -v g="$1" 'BEGIN {
    for (i = 0; i < 1000; i++) {
      id = i % 100 == 0 ? i + 1000 * g : i
      at = (i + (i % 100 == 50 ? 7 * g : 0)) % 1000
      printf "Dev-%d | 31 | 10.77.%d.%d | 255.255.0.0 | 10.77.1.1 | 02-00-00-%02X-%02X-%02X | 1.20 |\n",
        i, 1 + int(at / 250), at % 250 + 2, int(id / 65536) % 256, int(id / 256) % 256, id % 256
    }
  }'
}
devices 0 >"$work/devices"
e2e_devsim "$NETNS_DEV1" devsim --file "$work/devices" --duration $((minutes * 60 + 60)) --quiet
sim=$E2E_PID

ip netns exec "$NETNS_HOST" "$lanorix" watch --interval 1 --format json --local-port 4301 \
  --profile "$work/no-profile.ini" >"$work/watch.out" 2>"$work/watch.err" &
watch=$!
e2e_track "$watch"

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$watch/status"; }
samples=()
for ((t = 10; t <= minutes * 60; t += 10)); do
  sleep 10
  kill -0 "$watch" 2>/dev/null || fail "the watch ended"
  devices "$((t / 10))" >"$work/devices.next" && mv "$work/devices.next" "$work/devices"
  kill -HUP "$sim"
  samples+=("$(rss)")
  echo "watch_rss: ${t} s: VmRSS $(rss) kB, $(wc -l <"$work/watch.out") events"
done
kill -INT "$watch"
wait "$watch"
status=$?
((status == 130)) || fail "the watch ended with status $status"
first=${samples[5]}
last=${samples[${#samples[@]} - 1]}
echo "watch_rss: $(wc -l <"$work/watch.out") events in $minutes minutes, $(wc -l <"$work/watch.err")" \
  "lines on standard error; VmRSS $first kB after the first minute, $last kB at the end:" \
  "$((last - first)) kB in $((minutes - 1)) minutes"
