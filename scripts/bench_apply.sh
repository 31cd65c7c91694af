#!/usr/bin/env bash
# Commissioning benchmark: lanorix apply of a plan for 1,000 devices, end to end in network
# namespaces of its own (tests/e2e/lib.sh). The simulator's 1,000 generated devices (10.0.0.10
# onwards, /8) get addresses from 10.1.0.1 on; the plan is written by lanorix plan. Each rate
# asked (default: the program's default and one far above it) runs apply once, then its undo
# plan puts the devices back. Reported per run: the whole run's time, the sending time (first
# to last command at the simulator, whose log stamps each datagram on arrival with
# CLOCK_MONOTONIC, when it reads it), the rate over the whole send and the most commands that
# arrived within any one second (the pace as the devices see it; single gaps shrink when the
# simulator reads two at once), the smallest, median and largest gap, and how many devices
# were verified. Needs root (exits 77, skipped, without it).
# usage: bench_apply.sh <lanorix binary> <devsim binary> [rate...]
set -u
lanorix=${1:?usage: bench_apply.sh <lanorix binary> <devsim binary> [rate...]}
devsim=${2:?usage: bench_apply.sh <lanorix binary> <devsim binary> [rate...]}
shift 2
rates=("$@")
((${#rates[@]})) || rates=(default 200)
devices=1000
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"

e2e_require_root
e2e_init
e2e_netns_setup bench
# The devices' network beside the segment's own.
ip -n "$NETNS_HOST" addr add 10.0.0.1/8 dev h1 || fail "cannot add 10.0.0.1/8"
e2e_devsim "$NETNS_DEV1" devsim --count "$devices" --password bench --log "$work/devsim.log" \
  --duration 3000 --quiet
export XDG_STATE_HOME="$work/state"

lanorix_in_host() { ip netns exec "$NETNS_HOST" env LANORIX_PASSWORD=bench XDG_STATE_HOME="$work/state" \
  "$lanorix" "$@"; }
# The commands the simulator logged after line N (not discovery requests).
commands_after() { awk -v n="$1" 'NR > n && substr($4, 7, 2) != "39"' "$work/devsim.log"; }
now_ms() { date +%s%3N; }

lanorix_in_host plan --range 10.1.0.1-10.1.255.254 --mask 255.0.0.0 --gateway 10.0.0.1 \
  >"$work/plan.csv" 2>"$work/plan.err" || fail "plan failed"
planned=$(($(wc -l <"$work/plan.csv") - 1))
((planned == devices)) || fail "the plan has $planned lines, not $devices"

echo "== apply of a plan for $devices devices, one set-IP datagram each"
for rate in "${rates[@]}"; do
  args=()
  [[ $rate == default ]] || args=(--max-rate "$rate")
  mark=$(wc -l <"$work/devsim.log")
  start=$(now_ms)
  lanorix_in_host apply "$work/plan.csv" "${args[@]}" --undo-file "$work/undo.$rate.csv" \
    >"$work/apply.$rate.out" 2>"$work/apply.$rate.err"
  status=$?
  took=$(($(now_ms) - start))
  verified=$(grep -c $'\tverified\t' "$work/apply.$rate.out")
  commands_after "$mark" | awk '{ print $1 }' >"$work/times.$rate"
  sent=$(wc -l <"$work/times.$rate")
  awk 'NR > 1 { printf "%.3f\n", ($1 - t) / 1000 } { t = $1 }' "$work/times.$rate" | sort -n \
    >"$work/gaps.$rate"
  gaps=$(wc -l <"$work/gaps.$rate")
  span=$(awk 'NR == 1 { a = $1 } { b = $1 } END { printf "%.1f", (b - a) / 1e6 }' "$work/times.$rate")
  # The most that arrived within any one second: the pace as a rate, which the receiver's own
  # scheduling (it stamps a datagram when it reads it) cannot make look faster.
  most=$(awk '{ t[NR] = $1 } END { for (i = 1; i <= NR; i++) { j = i
      while (j + 1 <= NR && t[j + 1] - t[i] < 1000000) j++
      if (j - i + 1 > m) m = j - i + 1 }
    print m + 0 }' "$work/times.$rate")
  echo "rate $rate: status $status, $(awk -v t="$took" 'BEGIN { printf "%.1f", t / 1000 }') s in" \
    "all; $sent commands sent in $span s ($(awk -v n="$sent" -v s="$span" \
    'BEGIN { printf "%.1f", (n - 1) / s }') a second); at most $most in any one second; gaps as" \
    "read: min $(head -n 1 "$work/gaps.$rate") ms, median" \
    "$(sed -n "$(((gaps + 1) / 2))p" "$work/gaps.$rate") ms, max $(tail -n 1 "$work/gaps.$rate")" \
    "ms; $verified verified"
  # Back to where they were, at the fastest pace asked, for the next round.
  mark=$(wc -l <"$work/devsim.log")
  lanorix_in_host apply "$work/undo.$rate.csv" --max-rate 1000 >"$work/undo.$rate.out" \
    2>"$work/undo.$rate.err" || fail "the undo plan of rate $rate: status $?"
done
