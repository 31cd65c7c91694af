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
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
e2e_init
e2e_netns_setup lo
e2e_devsim "$NETNS_HOST" devsim --port 3636 --count 3 --log "$work/local.log" --duration 240 \
  --quiet
for seg in 1 2; do
  ns=NETNS_DEV$seg
  e2e_devsim "${!ns}" "devsim$seg" --port 3636 --log "$work/seg$seg.log" --duration 240 --quiet
done

addressing=(--broadcast 127.255.255.255 --device-port 3636)
"$lanorix" --help 2>/dev/null | grep -q -- '--scan' || fail "lanorix offers no --scan"
timeout 60 ip netns exec "$NETNS_HOST" "$lanorix" --scan --retries 0 "${addressing[@]}" \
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
e2e_track "$demo"
demo_sockets() { ip netns exec "$NETNS_HOST" ss -Huan "sport = :3737" | awk '{ print $4 }' | sort; }
both_listen() { [[ $(demo_sockets | wc -l) -ge 2 ]]; }
e2e_await 20 both_listen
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
