#!/usr/bin/env bash
# Maximize and full screen as the compositor asks them, not the program: weston (its X11
# backend on a virtual X server, which gives it a keyboard) gets its own key bindings
# (Super+Shift+M, Super+Shift+F) while the program's window or a dialog has the focus. A
# compositor ends the connection of a window whose frames do not match the state it
# configured, and Qt then ends the program; here every dialog and the main window, with a
# row selected that carries a hint, go through both and back, and the program goes on.
# usage: test_wayland_compositor.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
probe="$(dirname "$devsim")/lanorix_dialog_probe"
[[ -x $probe ]] || { echo "skipped: no $probe"; exit 77; }
for tool in weston Xvfb xdotool; do
  command -v "$tool" >/dev/null || {
    echo "skipped: no $tool (scripts/setup.sh --test installs it)"
    exit 77
  }
done
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_require_root
e2e_init
e2e_xvfb
export DISPLAY=$E2E_DISPLAY

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=lanorix-compositor
weston --backend=x11-backend.so --socket="$socket" --idle-time=0 --no-config \
  --width=1024 --height=700 >"$work/weston.log" 2>&1 &
weston_pid=$!
e2e_track "$weston_pid"
if ! e2e_await 10 test -S "$XDG_RUNTIME_DIR/$socket"; then
  echo "skipped: weston did not start"
  tail -n 5 "$work/weston.log"
  exit 77
fi
e2e_await 10 xdotool search --class weston >/dev/null || fail "no weston window on $DISPLAY"
weston_window=$(xdotool search --class weston | head -n 1)

wayland() {
  env WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_IM_MODULE=none \
    LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-toolkit.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    "$@"
}
# A key chord into weston, which hands it to its bindings or to the focused window.
press() {
  xdotool mousemove --window "$weston_window" 900 650 >/dev/null 2>&1
  xdotool key --clearmodifiers "$1"
}

# more_lines DIALOG N: the probe has told more than N lines of DIALOG.
more_lines() { (($(grep "^$1 " "$work/probe.out" | grep -vc " closed ") > $2)); }

# The dialogs: each state the compositor gives is reported by the probe.
wayland timeout 300 "$probe" --from-compositor >"$work/probe.out" 2>"$work/probe.err" &
probe_pid=$!
e2e_track "$probe_pid"
for dialog in about modify-ip modify-mac password assign-addresses; do
  e2e_await 20 grep -q "^$dialog shown" "$work/probe.out" ||
    fail "$dialog was not shown: $(tail -n 3 "$work/probe.err")"
  for step in "super+shift+m maximized" "super+shift+m restored" \
    "super+shift+f fullscreen" "super+shift+f restored"; do
    read -r keys state <<<"$step"
    before=$(grep "^$dialog " "$work/probe.out" | grep -vc " closed ")
    press "$keys"
    e2e_await 10 more_lines "$dialog" "$before" ||
      fail "$dialog: $keys gave no new state (wanted $state)"
    told=$(grep "^$dialog " "$work/probe.out" | grep -v " closed " | tail -n 1)
    [[ $told == "$dialog $state "* ]] || fail "$dialog: $keys gave '$told', wanted $state"
  done
done
wait "$probe_pid"
status=$?
[[ $status -eq 0 ]] || fail "the dialog probe ended with status $status: $(tail -n 3 "$work/probe.err")"

python3 - "$work/probe.out" <<'EOF' || fail "a dialog did not follow the compositor"
import sys
steps = {}
for line in open(sys.argv[1]):
    dialog, step, *rest = line.split()
    steps.setdefault(dialog, []).append((step, rest))
for dialog, seen in steps.items():
    size = lambda i: tuple(int(n) for n in seen[i][1][0].split("x"))
    w, h = size(0)
    for i in (1, 3):
        if size(i)[0] <= w or size(i)[1] <= h:
            sys.exit(f"{dialog}: {seen[i][0]} at {size(i)}, shown at {(w, h)}")
    for i in (2, 4):
        if size(i) != (w, h):
            sys.exit(f"{dialog}: restored at {size(i)}, shown at {(w, h)}")
EOF

# The main window in the test's own namespaces, listing factory-fresh devices: both at one
# factory address outside the segment's network, so every row carries hints.
e2e_netns_setup wlc
cat >"$work/seg1.devices" <<'DEV'
# name | model | ip | mask | gateway | mac | version | password
Fresh-1 | 31 | 192.168.1.254 | 255.255.255.0 | 192.168.1.1 | 00-1A-2B-01-00-01 | 1.20 | pw
Fresh-2 | 31 | 192.168.1.254 | 255.255.255.0 | 192.168.1.1 | 00-1A-2B-01-00-02 | 1.20 | pw
DEV
e2e_devsim "$NETNS_DEV1" devsim1 --file "$work/seg1.devices" --duration 240 --quiet
ip netns exec "$NETNS_HOST" env XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
  WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_IM_MODULE=none \
  LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-toolkit.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$lanorix" >"$work/lanorix.out" 2>"$work/lanorix.err" &
pid=$!
e2e_track "$pid"
sleep 5
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own: $(tail -n 3 "$work/lanorix.err")"
for keys in Down super+shift+m Down Up super+shift+m super+shift+f Down super+shift+f \
  super+shift+m End super+shift+f super+shift+f super+shift+m; do
  press "$keys"
  sleep 0.7
  kill -0 "$pid" 2>/dev/null ||
    fail "the program ended after $keys: $(tail -n 3 "$work/lanorix.err")"
done
grep -qi "does not match" "$work/weston.log" && fail "weston refused a frame: $(grep -i 'does not match' "$work/weston.log" | head -n 1)"
kill -TERM "$pid"
wait "$pid"
status=$?
[[ $status -eq 143 ]] || fail "the program ended with status $status after SIGTERM"
kill -0 "$weston_pid" 2>/dev/null || fail "weston went away"
echo "ok: maximize and full screen asked by the compositor keep every window and the program"
