#!/usr/bin/env bash
# The demo on loopback: --demo starts the simulator that sits next to the program, on loopback
# addresses only, and waits until it listens (however slowly it starts); the scan lists its six
# devices (six tab-separated texts each), and the simulator is gone when the program ends,
# after a scan as well as after SIGTERM (status 143) and Ctrl+C (SIGINT, status 130).
# usage: test_app_demo.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
if [[ "$(cd "$(dirname "$lanorix")" && pwd)" != "$(cd "$(dirname "$devsim")" && pwd)" ]]; then
  echo "skipped: the simulator is not next to the program"
  exit 77
fi
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init
# Non-default ports, so that a real program or another test run is not disturbed.
local_port=$((20000 + RANDOM % 20000))
device_port=$((local_port + 1))
simulator_running() { pgrep -f -- "devsim --bind 127.0.0.1 --port $device_port" >/dev/null; }
simulator_gone() { ! simulator_running; }
simulator_sockets() { ss -Huan "sport = :$device_port" | awk '{ print $4 }' | sort; }
simulator_listening() {
  [[ $(simulator_sockets) == $'127.0.0.1:'"$device_port"$'\n127.255.255.255:'"$device_port" ]]
}
scan() {
  QT_QPA_PLATFORM=offscreen timeout 60 "$1" --demo --scan --local-port "$local_port" \
    --device-port "$device_port" >"$work/scan.out" 2>"$work/scan.err"
}
six_devices() {
  [[ $(wc -l <"$work/scan.out") -eq 6 ]] || fail "$1: the scan did not list six devices"
  awk -F'\t' 'NF != 6 { bad = 1 } END { exit bad }' "$work/scan.out" ||
    fail "$1: a row has not six texts"
}

scan "$lanorix" || fail "lanorix --demo --scan failed"
six_devices "demo"
e2e_await 20 simulator_gone || fail "the simulator outlived the scan"

# A simulator that takes long to start listening still gets the request, after it listens.
mkdir "$work/slow"
cp "$lanorix" "$work/slow/lanorix"
printf '#!/bin/sh\nsleep 2\nexec "%s" "$@"\n' "$devsim" >"$work/slow/devsim"
chmod +x "$work/slow/devsim"
scan "$work/slow/lanorix" || fail "lanorix --demo --scan with a slow simulator failed"
six_devices "slow simulator"
e2e_await 20 simulator_gone || fail "the slow simulator outlived the scan"

# One that never says it is ready: the demo gives up with a message, and takes it along.
mkdir "$work/mute"
cp "$lanorix" "$work/mute/lanorix"
printf '#!/bin/sh\necho $$ >"%s"\nexec sleep 120\n' "$work/mute/pid" >"$work/mute/devsim"
chmod +x "$work/mute/devsim"
scan "$work/mute/lanorix" && fail "the demo ran without its simulator being ready"
grep -q "the simulator did not report ready" "$work/scan.err" ||
  fail "no message about the simulator that never got ready"
mute_gone() { ! kill -0 "$(cat "$work/mute/pid")" 2>/dev/null; }
e2e_await 20 mute_gone || fail "the mute simulator outlived the program"

for signal in TERM INT; do
  QT_QPA_PLATFORM=offscreen "$lanorix" --demo --local-port "$local_port" \
    --device-port "$device_port" >"$work/run.out" 2>"$work/run.err" &
  pid=$!
  e2e_track "$pid"
  e2e_await 20 simulator_running || fail "the demo did not start the simulator"
  # Its devices take commands without a password: nothing of it listens beyond loopback. The
  # process shows before its sockets do, so wait for them.
  e2e_await 20 simulator_listening ||
    fail "the simulator listens on: $(simulator_sockets | tr '\n' ' ')"
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  expected=$([[ $signal == TERM ]] && echo 143 || echo 130)
  [[ $status -eq $expected ]] || fail "lanorix ended with status $status after SIG$signal"
  e2e_await 20 simulator_gone || fail "the simulator outlived the program (SIG$signal)"
done
echo "ok: the demo finds its six simulated devices on loopback and takes the simulator with it"
