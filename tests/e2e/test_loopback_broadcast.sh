#!/usr/bin/env bash
# The demo's addressing: requests to 127.255.255.255 on a non-default device port reach a
# simulator listening on all addresses of the same host (one namespace), and only that
# simulator: the segments' simulators hear nothing. The demo's own simulator listens on
# loopback only: a request from a segment, or to this host's segment address, gets no answer.
# usage: test_loopback_broadcast.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
probe="$(dirname "$devsim")/lanorix_probe"
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/netns.sh
source "$root/scripts/netns.sh"

netns_require_root
work=$(mktemp -d)
trap 'netns_cleanup; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
fail() {
  echo "FAIL: $*"
  for f in "$work"/*; do [[ -f "$f" ]] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

netns_setup "lo$$" || fail "cannot set up the namespaces"
ip netns exec "$NETNS_HOST" "$devsim" --port 3636 --count 3 --log "$work/local.log" \
  --duration 240 --quiet >"$work/devsim.out" 2>&1 &
for seg in 1 2; do
  ns=NETNS_DEV$seg
  ip netns exec "${!ns}" "$devsim" --port 3636 --log "$work/seg$seg.log" --duration 240 \
    --quiet >"$work/devsim$seg.out" 2>&1 &
done
for ((i = 0; i < 50; i++)); do
  [[ -f "$work/local.log" && -f "$work/seg1.log" && -f "$work/seg2.log" ]] && break
  sleep 0.1
done
[[ -f "$work/local.log" && -f "$work/seg1.log" && -f "$work/seg2.log" ]] ||
  fail "the simulators did not start"

addressing=(--broadcast 127.255.255.255 --device-port 3636)
"$lanorix" --help 2>/dev/null | grep -q -- '--scan' || fail "lanorix offers no --scan"
timeout 60 ip netns exec "$NETNS_HOST" "$lanorix" --scan "${addressing[@]}" \
  >"$work/lanorix.out" 2>"$work/lanorix.err" || fail "lanorix --scan failed"
timeout 60 ip netns exec "$NETNS_HOST" "$probe" "${addressing[@]}" --wait 1000 \
  >"$work/probe.out" 2>"$work/probe.err" || fail "the probe failed"
expected=2

request="514B5A39$(printf '0%.0s' {1..96})"
[[ $(wc -l <"$work/local.log") -eq $expected ]] || fail "expected $expected request(s) locally"
while read -r _time source length bytes; do
  [[ $source == "127.0.0.1:4000" && $length == 52 && $bytes == "$request" ]] ||
    fail "unexpected datagram: $source $length $bytes"
done <"$work/local.log"
for seg in 1 2; do
  [[ ! -s "$work/seg$seg.log" ]] || fail "segment $seg heard a loopback broadcast"
done
grep -qx "replies 3" "$work/probe.out" || fail "expected 3 replies"

# The demo in the host namespace, on ports of its own.
ip netns exec "$NETNS_HOST" env QT_QPA_PLATFORM=offscreen "$lanorix" --demo --device-port 3737 \
  --local-port 4100 >"$work/demo.out" 2>"$work/demo.err" &
demo=$!
demo_sockets() { ip netns exec "$NETNS_HOST" ss -Huan "sport = :3737" | awk '{ print $4 }' | sort; }
for ((i = 0; i < 200; i++)); do
  [[ $(demo_sockets | wc -l) -ge 2 ]] && break
  sleep 0.1
done
sockets=$(demo_sockets)
[[ $sockets == $'127.0.0.1:3737\n127.255.255.255:3737' ]] ||
  fail "the demo's simulator listens on: ${sockets:-nothing}"
probe_demo() {
  local ns=$1 label=$2
  shift 2
  timeout 60 ip netns exec "$ns" "$probe" --device-port 3737 --wait 1000 "$@" \
    >"$work/$label.out" 2>"$work/$label.err" || fail "the probe ($label) failed"
}
probe_demo "$NETNS_DEV1" from-segment --broadcast 10.77.1.1
probe_demo "$NETNS_DEV1" segment-broadcast --broadcast 10.77.1.255
probe_demo "$NETNS_HOST" own-segment-address --broadcast 10.77.1.1
for label in from-segment segment-broadcast own-segment-address; do
  grep -qx "replies 0" "$work/$label.out" || fail "the demo's devices answered ($label)"
done
# And it does answer on loopback, so the silence above is the binding's.
probe_demo "$NETNS_HOST" loopback --broadcast 127.255.255.255
grep -qx "replies 6" "$work/loopback.out" || fail "the demo's devices did not answer on loopback"
kill -TERM "$demo"
wait "$demo"
echo "ok: loopback broadcast reaches the local simulator only; the demo's answers only loopback"
