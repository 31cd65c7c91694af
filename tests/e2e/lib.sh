#!/usr/bin/env bash
# The end-to-end scripts' common ground. Source it, then call e2e_init once:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_require_root           # exits 77 (skipped) where namespaces cannot be made
#   e2e_init                   # $work, traps, clean-up, the deadline
#   e2e_netns_setup            # NETNS_HOST, NETNS_DEV1, NETNS_DEV2 (scripts/netns.sh)
#   e2e_devsim "$NETNS_DEV1" seg1 --file ... # started and listening; its pid in E2E_PID
#   e2e_await 20 test -s "$work/x" || fail "no x"
#
# e2e_devsim runs "$devsim" (the script sets it). Everything a test starts through this
# library, the namespaces it makes and its work directory are written down in a registry
# (one file per test, named by its pid). The EXIT trap removes them. When a test cannot run
# its trap (ctest ends a test that overran its TIMEOUT with SIGKILL, for the whole process
# tree), the next test that sources this library finds the entry of a test that no longer
# runs and removes what it names. Before that, the test's own deadline
# (LANORIX_E2E_DEADLINE seconds, which tests/CMakeLists.txt sets below ctest's TIMEOUT)
# ends it with a message and a normal clean-up.
_e2e_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/netns.sh
source "$_e2e_lib_dir/../../scripts/netns.sh"

E2E_REGISTRY="${TMPDIR:-/tmp}/lanorix-e2e.$(id -u)"
E2E_PID=""
_e2e_entry=""
_e2e_watchdog=""
_e2e_pids=()

# Exits 77 (skipped) unless network namespaces can be made here.
e2e_require_root() {
  netns_require_root
}

# A process's start time (clock ticks since boot): with the pid, it names one process for
# good, also after the pid is given to another.
_e2e_start_time() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo "${fields[19]}"
}

_e2e_alive() { # pid start-time
  [[ -n $1 && $(_e2e_start_time "$1") == "$2" ]]
}

_e2e_note() {
  [[ -n $_e2e_entry ]] && echo "$*" >>"$_e2e_entry"
}

# Removes what the registry's entries of tests that no longer run name: their processes
# (only those still the same processes), namespaces and work directories.
e2e_sweep() {
  local entry owner started kind a b ns
  [[ -d $E2E_REGISTRY ]] || return 0
  for entry in "$E2E_REGISTRY"/*; do
    [[ -f $entry ]] || continue
    owner=${entry##*/}
    read -r _ started <"$entry"
    _e2e_alive "$owner" "$started" && continue
    local stale_ns=()
    while read -r kind a b; do
      case $kind in
        proc) _e2e_alive "$a" "$b" && kill -KILL "$a" 2>/dev/null ;;
        ns) stale_ns+=("$a") ;;
        dir) [[ $a == */lanorix-e2e-work.* ]] && rm -rf "$a" ;;
      esac
    done <"$entry"
    if ((${#stale_ns[@]})); then
      for ns in "${stale_ns[@]}"; do
        ip netns list 2>/dev/null | grep -qw -- "$ns" || continue
        NETNS_CREATED=("$ns")
        netns_cleanup
      done
    fi
    echo "e2e: removed what an ended test (pid $owner) left behind" >&2
    rm -f "$entry"
  done
}

# e2e_init [PARENT]: sweeps what ended tests left, makes $work (in PARENT, default the
# temporary directory), installs the traps and starts the deadline.
e2e_init() {
  mkdir -p "$E2E_REGISTRY" 2>/dev/null
  e2e_sweep
  work=$(mktemp -d "${1:-${TMPDIR:-/tmp}}/lanorix-e2e-work.XXXXXX" 2>/dev/null ||
    mktemp -d "${TMPDIR:-/tmp}/lanorix-e2e-work.XXXXXX") || { echo "FAIL: no work directory"; exit 1; }
  if [[ -d $E2E_REGISTRY ]]; then
    _e2e_entry="$E2E_REGISTRY/$$"
    echo "start $(_e2e_start_time $$)" >"$_e2e_entry"
    _e2e_note dir "$work"
  fi
  trap _e2e_cleanup EXIT
  trap 'exit 1' INT TERM HUP
  _e2e_start_deadline "${LANORIX_E2E_DEADLINE:-840}"
}

# After $1 seconds: a message, then TERM for the test and what it runs in the foreground, so
# that its own clean-up runs before ctest's timeout would end everything without one.
_e2e_start_deadline() {
  local seconds=$1 test_pid=$$
  (
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    sleep "$seconds" &
    sleeper=$!
    _e2e_note proc "$sleeper" "$(_e2e_start_time "$sleeper")"
    wait "$sleeper" || exit 0
    echo "FAIL: the test ran longer than its $seconds s" >&2
    kill -TERM "$test_pid" 2>/dev/null
    for child in $(ps -o pid= --ppid "$test_pid" 2>/dev/null); do
      [[ $child -ne $BASHPID ]] && kill -TERM "$child" 2>/dev/null
    done
    exit 0
  ) &
  _e2e_watchdog=$!
}

_e2e_cleanup() {
  local status=$? pid
  trap - EXIT INT TERM HUP
  [[ -n $_e2e_watchdog ]] && kill "$_e2e_watchdog" 2>/dev/null
  # Only those still the processes started here: a pid that ended may name another by now.
  for pid in "${_e2e_pids[@]:-}"; do
    [[ -n $pid ]] && _e2e_alive "${pid%:*}" "${pid#*:}" && kill "${pid%:*}" 2>/dev/null
  done
  for pid in "${_e2e_pids[@]:-}"; do [[ -n $pid ]] && wait "${pid%:*}" 2>/dev/null; done
  netns_cleanup
  [[ -n ${work:-} && -d $work ]] && rm -rf "$work"
  [[ -n $_e2e_entry ]] && rm -f "$_e2e_entry"
  exit "$status"
}

# Makes the three namespaces (scripts/netns.sh) under a name with this test's pid.
e2e_netns_setup() {
  netns_names "${1:-e2e}$$"
  _e2e_note ns "$NETNS_HOST"
  _e2e_note ns "$NETNS_DEV1"
  _e2e_note ns "$NETNS_DEV2"
  netns_setup "${1:-e2e}$$" || fail "cannot set up the namespaces"
}

# Prints the failure and the tail of every file in $work, and ends the test.
fail() {
  echo "FAIL: $*"
  local f
  for f in "${work:-/nonexistent}"/*; do
    [[ -f $f ]] || continue
    echo "--- ${f##*/}"
    tail -n "${E2E_TAIL_LINES:-40}" "$f"
  done
  exit 1
}

# e2e_await SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds (0) or the time is
# up (1).
e2e_await() {
  local seconds=$1 deadline
  shift
  deadline=$((SECONDS + seconds))
  while :; do
    "$@" && return 0
    ((SECONDS <= deadline)) || return 1
    sleep 0.05
  done
}

# Remembers a process that the clean-up ends (its pid, and its start time for the sweep).
e2e_track() {
  local started
  started=$(_e2e_start_time "$1") || return 0
  _e2e_pids+=("$1:$started")
  _e2e_note proc "$1" "$started"
}

# Ends a process started here (TERM) and waits for it.
e2e_stop() {
  [[ -n $1 ]] || return 0
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  return 0
}

# e2e_devsim NAMESPACE NAME [devsim options...]: starts "$devsim" in NAMESPACE (none: here)
# with standard output in $work/NAME.out and standard error in $work/NAME.err, and waits until
# it says it listens (its ready line; up to E2E_READY_SECONDS, default 30). E2E_PID is its pid.
e2e_devsim() {
  local ns=$1 name=$2
  shift 2
  local run=()
  [[ -n $ns ]] && run=(ip netns exec "$ns")
  : >"$work/$name.out"
  "${run[@]}" "${devsim:?the script sets devsim}" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  E2E_PID=$!
  e2e_track "$E2E_PID"
  local deadline=$((SECONDS + ${E2E_READY_SECONDS:-30}))
  until grep -q '^devsim: ' "$work/$name.out" 2>/dev/null; do
    kill -0 "$E2E_PID" 2>/dev/null || fail "the simulator $name stopped before it listened"
    ((SECONDS <= deadline)) || fail "the simulator $name did not say it listens"
    sleep 0.05
  done
}

# e2e_xvfb [NAMESPACE]: starts a virtual X server (in NAMESPACE if given) on a display number
# that it finds free itself, waits until it takes connections and sets E2E_DISPLAY (":N").
e2e_xvfb() {
  local run=()
  [[ -n ${1:-} ]] && run=(ip netns exec "$1")
  : >"$work/xvfb.display"
  "${run[@]}" Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/xvfb.display" \
    >"$work/xvfb.log" 2>&1 &
  local xvfb=$!
  e2e_track "$xvfb"
  _e2e_xvfb_up() {
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb stopped"
    [[ -s $work/xvfb.display ]] && test -S "/tmp/.X11-unix/X$(head -n 1 "$work/xvfb.display")"
  }
  e2e_await 20 _e2e_xvfb_up || fail "Xvfb did not start"
  E2E_DISPLAY=":$(head -n 1 "$work/xvfb.display")"
}

# The kernel's UDP counter FIELD (/proc/net/snmp: InDatagrams, OutDatagrams, RcvbufErrors...)
# in NAMESPACE.
e2e_udp_counter() {
  ip netns exec "$1" awk -v f="$2" '/^Udp:/ { if (!n++) { for (i = 2; i <= NF; i++) col[$i] = i }
    else print $col[f] }' /proc/net/snmp
}
