#!/usr/bin/env bash
# The real path: the program against the simulator in network namespaces of its own
# (tests/e2e/lib.sh), one discovery answered by N simulated devices at the simulator's full
# rate, with --scan (offscreen) and on screen (a virtual X server, the program's window). The
# program writes what its event loop did into a trace (LANORIX_TRACE, src/platform/qt/QtTrace.h);
# the simulator's namespace counts what was sent. For each run:
#   listed / sent       rows (--scan's lines; on screen the row count of the window's last
#                       repaint) against the datagrams the simulator's namespace sent; lost =
#                       what the program reported (standard error, or the status bar's message
#                       pane)
#   cpu per reply       processor time of the whole process from the first reply to the first
#                       timer tick after the last row, and the reader thread's before the first
#                       reply was handed over (it reads while the event loop sleeps), less what
#                       the same run spends idle in as long (its own rate after the burst),
#                       divided by N; beside it the floor
#                       (bench/floor_recv.cpp: recv into a zeroed 52-byte buffer and the row's
#                       texts, nothing else) for the same N in the same round
#   first to last row   first reply handed to the program to the first repaint of the window
#                       that shows the final row count (--scan: to the last reply handed over);
#                       "arrival to last row" the same from when the reader took the first
#                       reply off the socket (the event loop hears of it up to the hold later)
#   timer late          the frame's 200 ms logo timer: the largest gap beyond 200 ms between
#                       its ticks during the burst
#   frame gap           the longest time without a repaint of the window during the burst,
#                       from the first reply's arrival (the reader's first read) on; "rows
#                       gap" the longest without a repaint that shows more rows than before
#   rss per row         resident memory when the event loop ends, less a run with no devices,
#                       divided by the rows
# Rounds repeat every point (medians in the summary); sizes with 0 first (the idle baseline).
#
# The stock desktop (its own rounds, after the above): the program's --scan run by an ordinary
# user (uid 65534 through setpriv: no real-time priority, no forced buffer size) against the
# simulator pacing its replies at a link's frame rate (devsim --rate: 106,000 52-byte frames a
# second on 100 Mbit/s Ethernet, 1,060,000 on 1 Gbit/s), and in the same rounds, as the same
# user with the same buffer and sender, the bare reader (bench/bare_recv.cpp: recvmmsg in a
# loop and a count), and the program run by root with the same buffer (kind "realtime": its
# reader at real-time priority, which a desktop's real-time broker could give an ordinary
# user's thread). Per run: listed (received) / sent, the loss reported, the kernel's drops
# and the pace the simulator kept. Two ceilings:
#   stock    net.core.rmem_max = 212,992 (Debian's and Ubuntu's default): the socket gets
#            425,984 bytes, some 500 replies
#   raised   net.core.rmem_max = 8,388,608 (what the package installs): 8 MiB, some 10,000
# The ceiling is a setting of the whole machine, not of a network namespace, so it is not
# changed here: an ordinary user's socket gets twice the smaller of what it asks for and the
# ceiling, and the runs ask for exactly what that ceiling would give (--receive-buffer), which
# needs the machine's own ceiling at least as high (checked; the bare reader prints what it
# got).
#
# usage: bench_discovery.sh <lanorix> <devsim> <lanorix_bench_floor> [results dir]
# Environment: BENCH_RUNS (rounds, default 3), BENCH_SIZES (default "1000 10000 100000"),
# BENCH_RATE (frames a second the simulator paces those replies and the floor's at, default:
# as fast as it can), BENCH_TABLE (devices for the listed-on-screen-and-by-scan table, default
# "200 300 1000 3000 10000"; empty for none), BENCH_MODES (default "scan screen"),
# BENCH_CAPPED=0 (leaves out the 10,000 with a 212,992-byte buffer), BENCH_SUMMARY_OF=FILE
# (only the summary of an earlier results file), BENCH_PARTS (default "main stock"; "stock"
# for the stock desktop's rounds alone), BENCH_STOCK_RUNS (its rounds, default 10),
# BENCH_STOCK_POINTS (ceiling:devices:frames a second, default "stock:10000:106000
# stock:10000:1060000 raised:10000:1060000 raised:100000:1060000"), BENCH_STOCK_REALTIME=0
# (leaves out the root runs).
# Needs root for the namespaces (exits 77, skipped, without it) and Xvfb for the screen runs.
set -u
lanorix=${1:?usage: bench_discovery.sh <lanorix> <devsim> <lanorix_bench_floor> [results dir]}
devsim=${2:?usage: bench_discovery.sh <lanorix> <devsim> <lanorix_bench_floor> [results dir]}
floor=${3:?usage: bench_discovery.sh <lanorix> <devsim> <lanorix_bench_floor> [results dir]}
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${BENCH_RUNS:-3}
sizes=${BENCH_SIZES:-1000 10000 100000}
table=${BENCH_TABLE-200 300 1000 3000 10000}
modes=${BENCH_MODES:-scan screen}
debian_rcvbuf=212992
# shellcheck source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"

# Reads a trace: prints key=value pairs (see the header) for MODE.
analyse_trace() { # mode trace
  awk -v mode="$1" '
    # The reader has read (part of) the burst before the event loop hears of it: its share
    # counts too (a trace without the field: none known).
    $1 == "recv_first" { first = $2; cpu0 = $3 - $4; reader0 = $4; arrived = $5 ? $5 : $2 }
    $1 == "recv" { delivered = $2; lastrecv = $4 }
    $1 == "paint" { paints++ }
    $1 == "frame" { np++; pt[np] = $2; pr[np] = $3 }
    $1 == "tick" { nt++; tt[nt] = $2; tp[nt] = $3; tl[nt] = $4; tc[nt] = $5 }
    $1 == "closed" && prev5000 { wclose = $2 }
    $1 == "message" && $3 == "Replies" && $4 == "lost:" { lost = $5 + 0 }
    $1 == "exit" { cpu = $4; rss = $10 }
    { prev5000 = ($1 == "tick" && $3 == 5000) }
    END {
      rows = mode == "screen" ? (np ? pr[np] : 0) : -1
      printf "delivered=%d lost_reported=%d cpu_exit_us=%d rss_kb=%d list_paints=%d frames=%d", delivered, lost, cpu, rss, paints, np
      end = lastrecv
      if (mode == "screen") {
        printf " rows=%d", rows
        lastrow = 0
        for (i = 1; i <= np; i++) if (pr[i] == rows && pt[i] >= first) { lastrow = pt[i]; break }
        if (lastrow > end) end = lastrow
      }
      # Idle: the logo ticks from half a second after the burst until the window closed.
      from = first ? end + 500000 : 0
      ia = 0; ib = 0
      for (i = 1; i <= nt; i++) {
        if (tp[i] != 200 || tt[i] < from || (wclose && tt[i] >= wclose)) continue
        if (!ia) ia = i
        ib = i
      }
      idle = (ia && ib > ia) ? (tc[ib] - tc[ia]) / ((tt[ib] - tt[ia]) / 1e6) : 0
      printf " idle_cpu_us_per_s=%.0f", idle
      if (!first) { print ""; exit }
      late = 0; after = 0; c1 = 0; t1 = 0
      for (i = 1; i <= nt; i++) {
        if (tt[i] <= first) continue
        if (tt[i] >= end && !c1) { c1 = tc[i]; t1 = tt[i] }
        if (tp[i] != 200) continue
        if (tt[i] <= end || !after) { if (tl[i] > late) late = tl[i] }
        if (tt[i] > end) after = 1
      }
      burst = c1 ? c1 - cpu0 - idle * (t1 - first) / 1e6 : -1
      gap = 0; last = arrived; rowgap = 0; lastrows = arrived; shown = 0
      if (mode == "screen") {
        for (i = 1; i <= np; i++) {
          if (pt[i] <= arrived || pt[i] > end) continue
          if (pt[i] - last > gap) gap = pt[i] - last
          last = pt[i]
          if (pr[i] <= shown) continue
          if (pt[i] - lastrows > rowgap) rowgap = pt[i] - lastrows
          lastrows = pt[i]; shown = pr[i]
        }
      }
      printf " first_to_last_ms=%.1f arrival_to_last_ms=%.1f burst_cpu_us=%.0f reader_before_us=%d late_max_ms=%.1f frame_gap_max_ms=%.1f row_gap_max_ms=%.1f\n",
        (end - first) / 1000, (end - arrived) / 1000, burst, reader0, late / 1000, gap / 1000, rowgap / 1000
    }' "$2"
}

# The trace holds the discovery window's closing (a 5000 ms tick, then the socket closed).
window_closed() {
  awk '$1 == "closed" && prev { found = 1 } { prev = ($1 == "tick" && $3 == 5000) }
    END { exit !found }' "$1" 2>/dev/null
}

# run_program MODE N BUFFER USER ROUND: one discovery; appends a "run" line to the results.
# BUFFER: default or the --receive-buffer value; USER: root, or user (no real-time priority,
# no forced buffer size: what an ordinary user's program gets).
run_program() {
  local mode=$1 n=$2 buffer=$3 user=$4 round=$5
  local tag="$mode-$n-$buffer-$user-$round"
  local trace="$out/traces/$tag.trace"
  rm -f "$trace"
  local pace=()
  [[ -n ${BENCH_RATE:-} ]] && pace=(--rate "$BENCH_RATE")
  e2e_devsim "$NETNS_DEV1" devsim --count "$n" "${pace[@]}" --quiet
  local sim=$E2E_PID
  local opts=(--profile "$work/none.ini") as=()
  # One request, as the floor reads one burst: repeats would send the simulator's replies again.
  [[ $mode == scan ]] && opts+=(--retries 0)
  [[ $buffer != default ]] && opts+=(--receive-buffer "$buffer")
  [[ $user == user ]] && as=(setpriv --bounding-set -sys_nice,-net_admin --)
  local sent0 drops0 listed lost=0
  sent0=$(e2e_udp_counter "$NETNS_DEV1" OutDatagrams)
  drops0=$(e2e_udp_counter "$NETNS_HOST" RcvbufErrors)
  if [[ $mode == scan ]]; then
    if ! timeout 600 ip netns exec "$NETNS_HOST" env LANORIX_TRACE="$trace" "${as[@]}" \
      "$lanorix" --scan "${opts[@]}" >"$work/scan.out" 2>"$out/traces/$tag.log"; then
      echo "run mode=$mode n=$n buffer=$buffer user=$user round=$round failed=$? (see $tag.log)" |
        tee -a "$results"
      e2e_stop "$sim"
      return
    fi
    listed=$(wc -l <"$work/scan.out")
    lost=$(sed -n 's/^lanorix: Replies lost: \([0-9]*\) .*/\1/p' "$out/traces/$tag.log")
  else
    ip netns exec "$NETNS_HOST" env DISPLAY="$E2E_DISPLAY" QT_QPA_PLATFORM=xcb \
      LANORIX_TRACE="$trace" "${as[@]}" "$lanorix" "${opts[@]}" >"$out/traces/$tag.log" 2>&1 &
    local program=$!
    e2e_track "$program"
    ended() { window_closed "$trace" || ! kill -0 "$program" 2>/dev/null; }
    e2e_await 300 ended
    if ! window_closed "$trace"; then
      kill -TERM "$program" 2>/dev/null
      wait "$program"
      echo "run mode=$mode n=$n buffer=$buffer user=$user round=$round failed=$? (see $tag.log)" |
        tee -a "$results"
      e2e_stop "$sim"
      return
    fi
    kill -TERM "$program"
    wait "$program"
  fi
  local sent=$(($(e2e_udp_counter "$NETNS_DEV1" OutDatagrams) - sent0))
  local drops=$(($(e2e_udp_counter "$NETNS_HOST" RcvbufErrors) - drops0))
  e2e_stop "$sim"
  local fields
  fields=$(analyse_trace "$mode" "$trace")
  if [[ $mode == screen ]]; then
    listed=$(sed -n 's/.* rows=\([0-9]*\).*/\1/p' <<<"$fields")
    lost=$(sed -n 's/.*lost_reported=\([0-9]*\).*/\1/p' <<<"$fields")
  fi
  local line="run mode=$mode n=$n buffer=$buffer user=$user round=$round sent=$sent"
  line+=" listed=$listed lost=${lost:-0} kernel_drops=$drops $fields load=$(cut -d' ' -f1 /proc/loadavg)"
  echo "$line" | tee -a "$results"
}

# Summary of a results file: medians over the rounds.
summarise() {
  awk -v sizes="$sizes" -v modes="$modes" -v table="$table" -v debian="$debian_rcvbuf" '
  function kv(line, key,   m) { return match(line, " " key "=[^ ]*") ? substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 2) : "" }
  function median(list,   v, n, i, j, t) {
    n = split(list, v, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    if (!n) return ""
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  function add(key, value) { all[key] = all[key] " " value }
  $1 == "floor" { add("floor " kv($0, "n"), kv($0, "per_reply_us")) }
  $1 == "run" && kv($0, "failed") != "" { failed++; next }
  $1 == "run" {
    k = kv($0, "mode") " " kv($0, "n") " " kv($0, "buffer") " " kv($0, "user")
    if (kv($0, "round") == "table") { tab[kv($0, "mode") " " kv($0, "n")] = kv($0, "listed") "/" kv($0, "sent"); next }
    keys[k] = 1
    add(k " listed", kv($0, "listed") "/" kv($0, "sent") "/" kv($0, "lost"))
    add(k " cpu", kv($0, "cpu_exit_us")); add(k " burst", kv($0, "burst_cpu_us"))
    add(k " rss", kv($0, "rss_kb")); add(k " first", kv($0, "first_to_last_ms"))
    add(k " late", kv($0, "late_max_ms")); add(k " gap", kv($0, "frame_gap_max_ms"))
    add(k " arrival", kv($0, "arrival_to_last_ms")); add(k " rowgap", kv($0, "row_gap_max_ms"))
    add(k " idle", kv($0, "idle_cpu_us_per_s"))
  }
  END {
    print ""
    print "== the real path (medians; listed/sent/lost reported per round)"
    if (failed) printf "(%d runs failed: see the results file)\n", failed
    nm = split(modes, m, " ")
    ns = split(sizes, s, " ")
    for (i = 1; i <= nm; i++) {
      base = m[i] " 0 default root"
      cpu0 = median(all[base " cpu"]); rss0 = median(all[base " rss"])
      printf "%s: with no devices %.1f ms of processor time, %d kB resident, idle %s us/s\n", m[i], cpu0 / 1000, rss0, median(all[base " idle"])
      for (j = 1; j <= ns; j++) {
        n = s[j]; k = m[i] " " n " default root"
        if (!(k in keys)) continue
        fl = median(all["floor " n])
        burst = median(all[k " burst"]) / n
        printf "  %6d: listed/sent/lost%s; cpu/reply %.2f us (floor %.2f us, %.1fx; whole run less the idle run %.2f us); first reply to last row %.0f ms (from its arrival %.0f ms); timer late <= %.0f ms; frame gap <= %.0f ms (rows gap %.0f ms); rss/row %.0f bytes\n",
          n, all[k " listed"], burst, fl, (fl > 0 ? burst / fl : 0), (median(all[k " cpu"]) - cpu0) / n,
          median(all[k " first"]), median(all[k " arrival"]), median(all[k " late"]), median(all[k " gap"]),
          median(all[k " rowgap"]),
          (median(all[k " rss"]) - rss0) * 1024 / n
      }
      prev = 0
      for (j = 1; j <= ns; j++) {
        n = s[j]; k = m[i] " " n " default root"
        if (!(k in keys)) continue
        if (prev) printf "  cpu per reply from %d to %d replies (the burst cost each further reply adds): %.2f us\n", prev, n, (median(all[k " burst"]) - median(all[m[i] " " prev " default root burst"])) / (n - prev)
        prev = n
      }
      for (u = 0; u < 2; u++) {
        k = m[i] " 10000 " debian " " (u ? "user" : "root")
        if (!(k in keys)) continue
        printf "  10,000, --receive-buffer %d%s: listed/sent/lost%s; first reply to last row %.0f ms\n", debian,
          u ? ", no real-time priority, no forced buffer" : "", all[k " listed"], median(all[k " first"])
      }
    }
    nt = split(table, t, " ")
    if (nt) {
      print ""
      print "| devices answering | listed on screen (Xvfb) | listed by --scan |"
      print "|---|---|---|"
      for (j = 1; j <= nt; j++) printf "| %d | %s | %s |\n", t[j], tab["screen " t[j]], tab["scan " t[j]]
    }
  }' "$1"
}

run_floor() { # N ROUND
  local pace=()
  [[ -n ${BENCH_RATE:-} ]] && pace=(--rate "$BENCH_RATE")
  e2e_devsim "$NETNS_DEV1" devsim --count "$1" "${pace[@]}" --quiet
  local sim=$E2E_PID line
  line=$(timeout 600 ip netns exec "$NETNS_HOST" "$floor" --device 10.77.1.2 --count "$1") ||
    fail "the floor failed for $1"
  e2e_stop "$sim"
  echo "floor n=$1 round=$2 ${line#floor }" | tee -a "$results"
}

# The stock desktop's rounds ------------------------------------------------------------------
parts=${BENCH_PARTS:-main stock}
stock_runs=${BENCH_STOCK_RUNS:-10}
stock_points=${BENCH_STOCK_POINTS:-stock:10000:106000 stock:10000:1060000 raised:10000:1060000 raised:100000:1060000}
bare="$(dirname "$floor")/lanorix_bench_bare"
# What the program asks for (8 MiB as the system counts it, half of it asked) and what an
# ordinary user's socket gets under a ceiling: twice the smaller.
program_half=$((4 << 20))
declare -A ceiling_of=([stock]=212992 [raised]=8388608)
socket_bytes() { # ceiling
  echo $((2 * ($1 < program_half ? $1 : program_half)))
}
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)

# run_stock KIND N RATE CEILING ROUND: one discovery by the program (KIND program) or the bare
# reader (bare) as an ordinary user, or by the program as root (realtime); appends a "stock"
# line to the results.
run_stock() {
  local kind=$1 n=$2 rate=$3 ceiling=$4 round=$5
  local bytes
  bytes=$(socket_bytes "${ceiling_of[$ceiling]}")
  e2e_devsim "$NETNS_DEV1" devsim --count "$n" --rate "$rate" --quiet
  local sim=$E2E_PID sent0 drops0 listed lost=0 got=""
  sent0=$(e2e_udp_counter "$NETNS_DEV1" OutDatagrams)
  drops0=$(e2e_udp_counter "$NETNS_HOST" RcvbufErrors)
  if [[ $kind == bare ]]; then
    got=$(timeout 600 ip netns exec "$NETNS_HOST" "${as_user[@]}" "$bare" --device 10.77.1.2 \
      --count "$n" --idle-ms 2000 --receive-buffer "$bytes")
    listed=$(sed -n 's/.* received=\([0-9]*\).*/\1/p' <<<"$got")
    got=" rcvbuf=$(sed -n 's/.* rcvbuf=\([0-9]*\).*/\1/p' <<<"$got")"
  else
    local who=("${as_user[@]}")
    [[ $kind == realtime ]] && who=()
    timeout 600 ip netns exec "$NETNS_HOST" "${who[@]}" "$lanorix" --scan --retries 0 \
      --profile "$work/none.ini" --receive-buffer "$bytes" >"$work/scan.out" 2>"$work/scan.err"
    listed=$(wc -l <"$work/scan.out")
    lost=$(sed -n 's/^lanorix: Replies lost: \([0-9]*\) .*/\1/p' "$work/scan.err")
  fi
  local sent=$(($(e2e_udp_counter "$NETNS_DEV1" OutDatagrams) - sent0))
  local drops=$(($(e2e_udp_counter "$NETNS_HOST" RcvbufErrors) - drops0))
  e2e_stop "$sim"
  local pace
  pace=$(sed -n 's/^devsim: burst of [0-9]* frames in [0-9]* us (\([0-9]*\) frames.*/\1/p' \
    "$work/devsim.err")
  echo "stock kind=$kind n=$n rate=$rate ceiling=$ceiling round=$round sent=$sent" \
    "listed=${listed:-0} lost=${lost:-0} kernel_drops=$drops pace=${pace:-0}$got" \
    "load=$(cut -d' ' -f1 /proc/loadavg)" | tee -a "$results"
}

# Summary of the stock lines: per point, what each listed in every round.
summarise_stock() {
  awk '
  function kv(line, key) { return match(line, " " key "=[^ ]*") ? substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 2) : "" }
  function median(list,   v, n, i, j, t) {
    n = split(list, v, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  function cell(k) {
    if (!runs[k]) return "-"
    return "all in " all[k] + 0 " of " runs[k] ": " got[k] (wrong[k] ? " (LOSS MISREPORTED in " wrong[k] ")" : "")
  }
  $1 == "stock" {
    p = kv($0, "ceiling") " " kv($0, "n") " " kv($0, "rate")
    if (!(p in seen)) { seen[p] = 1; order[++np] = p }
    k = p " " kv($0, "kind")
    runs[k]++
    if (kv($0, "listed") == kv($0, "n")) all[k]++
    got[k] = got[k] (got[k] == "" ? "" : ", ") kv($0, "listed")
    if (kv($0, "kind") != "bare" && kv($0, "lost") + kv($0, "listed") != kv($0, "sent")) wrong[k]++
    paces[p] = paces[p] " " kv($0, "pace"); loads[p] = loads[p] " " kv($0, "load")
  }
  END {
    if (!np) exit
    print ""
    print "== the stock desktop: an ordinary user, paced replies (listed in each round; all = rounds that listed every one)"
    print "| ceiling | devices | rate asked (kept, median) | program --scan | bare reader | real-time reader (root) | load |"
    print "|---|---|---|---|---|---|---|"
    for (i = 1; i <= np; i++) {
      p = order[i]; split(p, f, " ")
      printf "| %s | %d | %d/s (%d/s) | %s | %s | %s | %.1f |\n", f[1], f[2], f[3], median(paces[p]),
        cell(p " program"), cell(p " bare"), cell(p " realtime"), median(loads[p])
    }
  }' "$1"
}

if [[ -n ${BENCH_SUMMARY_OF:-} ]]; then
  [[ $parts == *main* ]] && summarise "$BENCH_SUMMARY_OF"
  summarise_stock "$BENCH_SUMMARY_OF"
  exit 0
fi
e2e_require_root
if ! command -v Xvfb >/dev/null; then
  echo "bench_discovery: no Xvfb, --scan only"
  modes=${modes//screen/}
fi
export LANORIX_E2E_DEADLINE=${LANORIX_E2E_DEADLINE:-14400}
e2e_init
out=${4:-$work/results}
mkdir -p "$out/traces"
results="$out/discovery.txt"
: >"$results"
[[ $parts == *main* ]] || modes=""
e2e_netns_setup bench
[[ $modes == *screen* ]] && e2e_xvfb "$NETNS_HOST"

echo "== machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$results"
[[ $parts == *main* ]] || runs=0 table=""
for ((round = 1; round <= runs; round++)); do
  for n in 0 $sizes; do
    ((n > 0)) && run_floor "$n" "$round"
    for mode in $modes; do run_program "$mode" "$n" default root "$round"; done
  done
  [[ ${BENCH_CAPPED:-1} == 0 ]] && continue
  for mode in $modes; do
    run_program "$mode" 10000 "$debian_rcvbuf" root "$round"
    run_program "$mode" 10000 "$debian_rcvbuf" user "$round"
  done
done
for n in $table; do
  for mode in $modes; do run_program "$mode" "$n" default root table; done
done
if [[ $parts == *stock* ]]; then
  rmem_max=$(cat /proc/sys/net/core/rmem_max)
  for point in $stock_points; do
    ceiling=${point%%:*}
    want=${ceiling_of[$ceiling]}
    ((rmem_max >= (want < program_half ? want : program_half))) ||
      echo "== the machine's net.core.rmem_max ($rmem_max) is below what the $ceiling" \
        "ceiling gives: its runs get less" | tee -a "$results"
  done
  chmod 711 "$work" # the profile path, which does not exist, is looked up as that user
  for ((round = 1; round <= stock_runs; round++)); do
    for point in $stock_points; do
      IFS=: read -r ceiling n rate <<<"$point"
      # Which goes first alternates, so that neither always meets the machine as the other left it.
      if ((round % 2)); then kinds="program bare"; else kinds="bare program"; fi
      [[ ${BENCH_STOCK_REALTIME:-1} == 0 ]] || kinds+=" realtime"
      for kind in $kinds; do run_stock "$kind" "$n" "$rate" "$ceiling" "$round"; done
    done
  done
fi
echo "== load after: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$results"

{
  [[ $parts == *main* ]] && summarise "$results"
  summarise_stock "$results"
} | tee "$out/summary.txt"
