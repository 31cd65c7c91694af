#!/usr/bin/env bash
# How long scan takes and what it finds, the program against the simulator in network
# namespaces of its own (tests/e2e/lib.sh), by default and with --wait 10 (a fixed window of
# ten seconds) side by side:
#   ten      10 devices answering at once: seconds (median) and rows
#   late     the same with one answering 1.5 s late (devsim --late): rounds that list it
#   burst    10,000 devices at 100 Mbit/s line rate (devsim --rate 106000), run by an ordinary
#            user (uid 65534: no real-time priority) with the buffer the machine's
#            net.core.rmem_max gives: rounds that list every one, slowest seconds
#   loss     10 devices, each request and each reply lost with a chance of 1 % (devsim --loss;
#            the simulator loses them, as a netem qdisc would): rounds that list every device
# Seconds are wall time from start to exit, the program's start included.
# usage: bench_scan_timing.sh <lanorix> <devsim> [results file]
# Environment: BENCH_ROUNDS (ten and late, default 5), BENCH_BURST_ROUNDS (default 10),
# BENCH_LOSS_ROUNDS (default 100; with --wait 10: BENCH_LOSS_ROUNDS_WAIT, default 10).
# Needs root for the namespaces (exits 77, skipped, without it).
set -u
lanorix=$1
devsim=$2
results=${3:-}
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"

e2e_require_root
e2e_init
e2e_netns_setup st
rounds=${BENCH_ROUNDS:-5}
burst_rounds=${BENCH_BURST_ROUNDS:-10}
loss_rounds=${BENCH_LOSS_ROUNDS:-100}
loss_rounds_wait=${BENCH_LOSS_ROUNDS_WAIT:-10}
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
chmod 0755 "$work"

# scan_once NAME [lanorix args...]: one scan as the ordinary user; ms, rows and status set.
scan_once() {
  local name=$1 t0 t1
  shift
  t0=$(date +%s%N)
  timeout 120 ip netns exec "$NETNS_HOST" "${as_user[@]}" "$lanorix" scan \
    --profile "$work/none.ini" "$@" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
  t1=$(date +%s%N)
  ms=$(((t1 - t0) / 1000000))
  rows=$(wc -l <"$work/$name.out")
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : 0) }'; }
largest() { sort -n | tail -1; }
seconds() { awk -v ms="$1" 'BEGIN { printf "%.2f", ms / 1000 }'; }

start_sim() {
  e2e_devsim "$NETNS_DEV1" sim --duration 7200 --quiet "$@"
  sim=$E2E_PID
}

# figure NAME ROUNDS WANT [lanorix args...]: ROUNDS scans; prints "<rounds with WANT rows>
# <median ms> <largest ms>".
figure() {
  local name=$1 n=$2 want=$3 r good=0
  shift 3
  : >"$work/$name.ms"
  for ((r = 1; r <= n; r++)); do
    scan_once "$name" "$@"
    echo "$ms" >>"$work/$name.ms"
    ((status == 0 && rows == want)) && good=$((good + 1))
  done
  echo "$good $(median <"$work/$name.ms") $(largest <"$work/$name.ms")"
}

declare -A out
for mode in default wait; do
  opts=()
  [[ $mode == wait ]] && opts=(--wait 10)
  start_sim --count 10
  read -r g med _ < <(figure ten "$rounds" 10 "${opts[@]}")
  out[ten.$mode]="$(seconds "$med") s, 10 listed in $g of $rounds"
  e2e_stop "$sim"

  start_sim --count 10 --late Device-005=1500
  read -r g med _ < <(figure late "$rounds" 10 "${opts[@]}")
  out[late.$mode]="$(seconds "$med") s, found in $g of $rounds"
  e2e_stop "$sim"

  start_sim --count 10000 --rate 106000
  read -r g _ big < <(figure burst "$burst_rounds" 10000 "${opts[@]}")
  out[burst.$mode]="all in $g of $burst_rounds, slowest $(seconds "$big") s"
  e2e_stop "$sim"

  n=$loss_rounds
  [[ $mode == wait ]] && n=$loss_rounds_wait
  start_sim --count 10 --loss 1 --seed 7
  read -r g med _ < <(figure loss "$n" 10 "${opts[@]}")
  out[loss.$mode]="every device in $g of $n, $(seconds "$med") s"
  e2e_stop "$sim"
done

{
  echo "scan, the program against the simulator (net.core.rmem_max $(sysctl -n net.core.rmem_max))"
  echo
  echo "| Figure | default | --wait 10 |"
  echo "|---|---|---|"
  echo "| 10 devices answering at once | ${out[ten.default]} | ${out[ten.wait]} |"
  echo "| one device 1.5 s late among them | ${out[late.default]} | ${out[late.wait]} |"
  echo "| 10,000 at 100 Mbit/s line rate, ordinary user | ${out[burst.default]} | ${out[burst.wait]} |"
  echo "| 1 % of requests and replies lost | ${out[loss.default]} | ${out[loss.wait]} |"
} | tee ${results:+"$results"}
