#!/usr/bin/env bash
# A change interrupted by SIGHUP (a closed SSH session), SIGTERM, SIGPIPE or SIGINT, end to
# end in private network namespaces: each alike stops sending at once, prints the outcome so
# far (the devices nothing reached are not-sent) and ends with 128 + the signal; the undo
# plan is on disk.
# usage: test_cli_signals.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
e2e_init
e2e_netns_setup sig

for i in 1 2 3 4; do
  printf 'Sig-%d | 31 | 10.77.1.%d | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-40-00-0%d | 1.20 | pw\n' \
    "$i" "$((20 + i))" "$i"
done >"$work/seg1.devices"
e2e_devsim "$NETNS_DEV1" devsim1 --file "$work/seg1.devices" --log "$work/seg1.log" \
  --duration 600 --quiet

state="$work/state"
mkdir -p "$state"
printf 'pw\n' >"$work/pw.txt"
chmod 600 "$work/pw.txt"
request="514B5A39$(printf '0%.0s' $(seq 1 96))"
commands() { awk -v r="$request" '$4 != r' "$work/seg1.log" | wc -l; }
sent_since() { (($(commands) > $1)); }

round=0
for signal in HUP TERM PIPE INT; do
  round=$((round + 1))
  {
    echo 'mac,ip'
    for i in 1 2 3 4; do printf '00-1A-2B-40-00-0%d,10.77.1.%d\n' "$i" "$((100 + 10 * round + i))"; done
  } >"$work/plan$round.csv"
  before=$(commands)
  # One datagram a second: the signal comes while the first devices are done and the last not.
  ip netns exec "$NETNS_HOST" env XDG_STATE_HOME="$state" "$lanorix" apply "$work/plan$round.csv" \
    --password-file "$work/pw.txt" --max-rate 1 --retries 0 --undo-file "$work/undo$round.csv" \
    </dev/null >"$work/$signal.out" 2>"$work/$signal.err" &
  pid=$!
  e2e_track "$pid"
  e2e_await 60 sent_since "$before" || fail "$signal: nothing was sent"
  kill -"$signal" "$pid"
  at_signal=$(commands)
  e2e_await 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "$signal: the run did not end"
  wait "$pid"
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  ((status == expected)) || fail "$signal: status $status, not $expected"
  sleep 1.5
  [[ $(commands) -eq $at_signal ]] || fail "$signal: sent after the signal"
  grep -q 'interrupted: sending stopped' "$work/$signal.err" || fail "$signal: not said"
  [[ $(grep -c '^00-1A-2B-40-00-0' "$work/$signal.out") -eq 4 ]] ||
    fail "$signal: not an outcome row per device"
  not_sent=$(grep -c $'\tnot-sent\t' "$work/$signal.out")
  ((not_sent >= 1 && not_sent <= 3)) || fail "$signal: $not_sent devices not-sent"
  grep -q $'\tnot-confirmed\t' "$work/$signal.out" || fail "$signal: the device sent to is not told"
  grep -q '^00-1A-2B-40-00-0' "$work/undo$round.csv" || fail "$signal: no undo plan"
done

echo "PASS: SIGHUP, SIGTERM, SIGPIPE and SIGINT stop sending and tell the outcome so far"
