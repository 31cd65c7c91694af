#!/usr/bin/env bash
# Bursts and floods of replies, in private namespaces.
#
# 1. Nothing is lost in a burst of 10,000 replies sent as fast as the simulator can: the
#    program's own code (the probe) and the real program's --scan list every one, also when the
#    socket's receive buffer is capped at 212,992 bytes (Debian's default). That buffer holds
#    some 250 replies, a third of a millisecond of the burst: other work on a shared machine
#    can still cost a few, so a capped run may be tried three times; every run must report
#    exactly what it did not list.
#    Run by an ordinary user (another uid, no capabilities) with Debian's buffer, it may lose
#    some; it reports exactly what it did not list.
#    The same burst paced at 100 Mbit/s line rate (106,000 replies a second, what a real link
#    carries), run by an ordinary user whose socket gets what a stock desktop's ceiling gives
#    (net.core.rmem_max 212,992: 425,984 bytes, some 500 replies): every reply is listed. The
#    window is kept asleep while the burst arrives, so the reader has the processor; a loaded
#    machine can still keep it off for longer than the buffer lasts, so it may be tried three
#    times.
# 2. A flood of 200,000 replies, every fourth followed by an empty, a 1-byte, a 53-byte, a
#    2,048-byte or a random datagram: the program stays responsive (a timer ticking every 50 ms
#    through the flood is never a second late: that catches starvation on a loaded machine or
#    a sanitizer build; how late it is belongs to the benchmark), a Refresh given during the flood empties the list
#    at once and the discovery starts over, the list and its records agree, memory grows in
#    proportion to the rows.
# 3. The real program's --scan under 200,000 replies, with the default buffer and with a tiny
#    one, there also without the right to real-time priority (as an ordinary user runs it), so
#    that replies are lost: whatever it does not list it reports lost, exactly (sent - listed),
#    in one line on standard error, and its rows are well formed.
# Rates, losses and the kernel's drop counts are printed ("flood:" lines).
# usage: test_flood.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
probe="$(dirname "$devsim")/lanorix_flood_probe"
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
[[ -x $probe ]] || { echo "FAIL: no flood probe at $probe"; exit 1; }
e2e_init
flood=${LANORIX_FLOOD_COUNT:-200000}
burst=10000
debian_rcvbuf=212992
stock_rcvbuf=425984 # what an ordinary user's socket gets under net.core.rmem_max 212,992

e2e_netns_setup fl

udp_counter() { e2e_udp_counter "$@"; }

# Starts the simulator in the device namespace with the given options; it listens.
start_devsim() {
  e2e_devsim "$NETNS_DEV1" devsim --duration 360 --quiet "$@"
  devsim_pid=$E2E_PID
}
stop_devsim() { e2e_stop "$devsim_pid"; }

# Runs the real program's --scan with extra options; sets scan_sent (datagrams the simulator
# sent meanwhile), scan_listed, scan_lost (the number on its standard error, 0 without the
# line) and scan_drops (the kernel's receive-buffer drops in the host namespace).
run_scan() {
  local sent0 drops0
  sent0=$(udp_counter "$NETNS_DEV1" OutDatagrams)
  drops0=$(udp_counter "$NETNS_HOST" RcvbufErrors)
  # One request: what the simulator sent is one burst's replies, each listed or lost.
  timeout 120 ip netns exec "$NETNS_HOST" "${as_user[@]}" "$lanorix" --scan --retries 0 \
    --profile "$work/none.ini" "$@" >"$work/scan.out" 2>"$work/scan.err" ||
    fail "lanorix --scan $* failed"
  scan_sent=$(($(udp_counter "$NETNS_DEV1" OutDatagrams) - sent0))
  scan_drops=$(($(udp_counter "$NETNS_HOST" RcvbufErrors) - drops0))
  scan_listed=$(wc -l <"$work/scan.out")
  local bad
  bad=$(awk -F'\t' 'NF != 6' "$work/scan.out" | wc -l)
  ((bad == 0)) || fail "$bad rows without six fields"
  # One line of our own at most, and only the loss.
  grep '^lanorix' "$work/scan.err" | grep -qv '^lanorix: Replies lost: ' &&
    fail "the scan reported a problem"
  scan_lost=$(sed -n 's/^lanorix: Replies lost: \([0-9]*\) .*/\1/p' "$work/scan.err")
  scan_lost=${scan_lost:-0}
}

as_user=()
# 0. The observer without a flood: three devices, for the memory the program needs anyway.
start_devsim --count 3
timeout 60 ip netns exec "$NETNS_HOST" "$probe" --in-test-namespace --refresh-after-rows 3 \
  >"$work/quiet.out" 2>"$work/quiet.err" || fail "the probe failed without a flood"
stop_devsim
read -r _ _ quiet_start _ _ _ quiet_peak < <(grep '^memory ' "$work/quiet.out")

# 1. A burst of 10,000 loses nothing, with the default buffer and with Debian's.
for buffer in default "$debian_rcvbuf"; do
  opts=()
  tries=1
  [[ $buffer == default ]] || { opts=(--receive-buffer "$buffer"); tries=3; }
  for ((try = 1; try <= tries; try++)); do
    start_devsim --flood "$burst"
    timeout 120 ip netns exec "$NETNS_HOST" "$probe" --in-test-namespace "${opts[@]}" \
      >"$work/burst.out" 2>"$work/burst.err" || fail "the probe failed in a burst (buffer $buffer)"
    stop_devsim
    read -r _ rows _ _ _ online < <(grep '^rows ' "$work/burst.out")
    read -r _ lost < <(grep '^lost ' "$work/burst.out")
    echo "flood: burst of $burst, buffer $buffer: the probe listed $rows (online $online," \
      "lost $lost)"
    ((rows + lost == burst)) || fail "the probe listed $rows of $burst but reported $lost lost"
    ((rows == burst)) && break
    ((try < tries)) || fail "the probe listed $rows of $burst, $lost lost (buffer $buffer)"
  done

  for ((try = 1; try <= tries; try++)); do
    start_devsim --flood "$burst"
    run_scan "${opts[@]}"
    stop_devsim
    echo "flood: burst of $burst, buffer $buffer: --scan listed $scan_listed, lost $scan_lost" \
      "(sent $scan_sent, kernel drops $scan_drops)"
    ((scan_lost == scan_sent - scan_listed)) ||
      fail "--scan listed $scan_listed of $scan_sent but reported $scan_lost lost"
    ((scan_listed == burst)) && break
    ((try < tries)) || fail "--scan listed $scan_listed of $burst, $scan_lost lost (buffer $buffer)"
  done
done

# 1b. The capped burst run by an ordinary user (uid 65534: no real-time priority, no forced
#     buffer size). Its reader can be kept off the processor for longer than the buffer lasts,
#     so replies may be lost (how many is the benchmark's business); what it does not list, it
#     reports exactly.
if setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$lanorix" 2>/dev/null; then
  chmod 711 "$work" # the profile path below, which does not exist, is looked up as that user
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  start_devsim --flood "$burst"
  run_scan --receive-buffer "$debian_rcvbuf"
  stop_devsim
  as_user=()
  echo "flood: burst of $burst, buffer $debian_rcvbuf, ordinary user: --scan listed" \
    "$scan_listed, lost $scan_lost (sent $scan_sent, kernel drops $scan_drops)"
  ((scan_listed > 0)) || fail "the ordinary user's scan listed nothing"
  ((scan_lost == scan_sent - scan_listed)) ||
    fail "as an ordinary user --scan listed $scan_listed of $scan_sent but reported $scan_lost lost"

  # 1c. Paced at line rate, the stock ceiling's buffer (the ceiling is the whole machine's
  #     setting, so the program asks for no more than it would give).
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  for ((try = 1; try <= 3; try++)); do
    start_devsim --flood "$burst" --rate 106000
    run_scan --receive-buffer "$stock_rcvbuf"
    stop_devsim
    echo "flood: burst of $burst at 106,000 a second, buffer $stock_rcvbuf, ordinary user:" \
      "--scan listed $scan_listed, lost $scan_lost (sent $scan_sent, kernel drops" \
      "$scan_drops; $(grep -o '[0-9]* frames/s' "$work/devsim.err"))"
    ((scan_lost == scan_sent - scan_listed)) ||
      fail "paced, --scan listed $scan_listed of $scan_sent but reported $scan_lost lost"
    ((scan_listed == burst)) && break
    ((try < 3)) || fail "paced at 100 Mbit/s, --scan listed $scan_listed of $burst in three tries"
  done
  as_user=()
else
  echo "flood: no ordinary-user run (uid 65534 cannot run $lanorix)"
fi

# 2. The observer under the flood with garbage.
start_devsim --count 3 --flood "$flood" --garbage
drops0=$(udp_counter "$NETNS_HOST" RcvbufErrors)
in0=$(udp_counter "$NETNS_HOST" InDatagrams)
sent0=$(udp_counter "$NETNS_DEV1" OutDatagrams)
started=$(date +%s%N)
timeout 120 ip netns exec "$NETNS_HOST" "$probe" --in-test-namespace --refresh-after-rows 500 \
  >"$work/probe.out" 2>"$work/probe.err" || fail "the flood probe failed"
ended=$(date +%s%N)
drops=$(($(udp_counter "$NETNS_HOST" RcvbufErrors) - drops0))
received=$(($(udp_counter "$NETNS_HOST" InDatagrams) - in0))
sent=$(($(udp_counter "$NETNS_DEV1" OutDatagrams) - sent0))
stop_devsim

read -r _ _ before after < <(grep '^refresh ' "$work/probe.out") || fail "no Refresh during the flood"
((before >= 500)) || fail "the Refresh came before the flood ($before rows)"
((after == 0)) || fail "Refresh left $after rows"
read -r _ ticks _ late_max _ late_over < <(grep '^ticks ' "$work/probe.out")
((ticks > 20)) || fail "the timer ticked only $ticks times"
((late_max < 1000)) || fail "the timer was $late_max ms late ($late_over ticks 250 ms late or more)"
read -r _ rows _ records _ online < <(grep '^rows ' "$work/probe.out")
((rows > 0)) || fail "the discovery after the Refresh listed nothing"
((rows == records)) || fail "$rows rows but $records records"
read -r _ lost < <(grep '^lost ' "$work/probe.out")
read -r _ closed < <(grep '^window_closed_ms ' "$work/probe.out")
((closed > 0)) || fail "the discovery window never closed"
read -r _ _ first _ last _ peak < <(grep '^rows_seen ' "$work/probe.out")
read -r _ _ start_kb _ end_kb _ peak_kb < <(grep '^memory ' "$work/probe.out")
# In proportion to the rows: beyond what the same run without a flood needs, at most 4 KiB a
# row and 4 MiB of slack.
growth=$((peak_kb - start_kb))
quiet_growth=$((quiet_peak - quiet_start))
extra=$((growth - quiet_growth))
# A sanitizer build pads and quarantines every allocation: its memory says nothing about ours.
if ldd "$lanorix" 2>/dev/null | grep -q libasan; then
  echo "flood: memory check skipped in the sanitizer build"
else
  ((extra <= 4096 + 4 * peak)) || fail "memory grew by $extra KiB more than without a flood for $peak rows"
fi
seconds=$(((ended - started) / 1000000))
echo "flood: sent $sent datagrams ($flood replies + garbage), host received $received," \
  "kernel receive-buffer drops $drops"
echo "flood: rows first at ${first} ms, last at ${last} ms, peak $peak rows; after Refresh $rows" \
  "rows (online $online, $lost reported lost); window closed at $closed ms; run $seconds ms"
echo "flood: timer every 50 ms: $ticks ticks, at most $late_max ms late"
echo "flood: memory ${start_kb} KiB at start, peak ${peak_kb} KiB (growth $growth KiB; without a" \
  "flood $quiet_growth KiB; $((peak > 0 ? extra * 1024 / peak : 0)) bytes a row at the peak)"
echo "flood: handled $((last > first ? received * 1000 / (last - first) : received)) datagrams/s"

# 3. The real program under the flood: what it does not list, it reports lost.
for buffer in default 4608; do
  opts=()
  as_user=()
  if [[ $buffer != default ]]; then
    opts=(--receive-buffer "$buffer")
    # Without CAP_SYS_NICE the reader cannot take real-time priority.
    command -v setpriv >/dev/null && as_user=(setpriv --bounding-set -sys_nice --)
  fi
  start_devsim --flood "$flood"
  run_scan "${opts[@]}"
  stop_devsim
  echo "flood: $flood replies, buffer $buffer${as_user:+ (no real-time priority)}: --scan" \
    "listed $scan_listed, reported $scan_lost lost (sent $scan_sent, kernel drops $scan_drops)"
  ((scan_listed > 0)) || fail "the scan listed nothing (buffer $buffer)"
  ((scan_lost == scan_sent - scan_listed)) ||
    fail "sent $scan_sent, listed $scan_listed, but $scan_lost reported lost (buffer $buffer)"
done
echo "PASS"
