#!/usr/bin/env bash
# On a Wayland compositor (weston's headless backend, its own runtime folder): each dialog of
# the program, a message box and the save dialog, asked through the window system to maximize, to go full
# screen and to restore, follow the size they are given and get their own back, and the
# program goes on (a compositor ends the connection of a window whose frames do not match the
# state it configured, and Qt then ends the program). The main window of the demo runs there
# too, until it is asked to end. Nothing is written to standard error on the way.
# usage: test_wayland_dialogs.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
probe="$(dirname "$devsim")/lanorix_dialog_probe"
[[ -x $probe ]] || { echo "skipped: no $probe"; exit 77; }
command -v weston >/dev/null || {
  echo "skipped: no weston (scripts/setup.sh --test installs it)"
  exit 77
}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=lanorix-wayland
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
e2e_track "$weston_pid"
if ! e2e_await 10 test -S "$XDG_RUNTIME_DIR/$socket"; then
  echo "skipped: weston did not start"
  tail -n 5 "$work/weston.log"
  exit 77
fi

# The headless compositor has no seat; Qt 6.4's own Wayland text input asks the seat it
# expects for its direction and crashes without one, so the test uses no input method.
# Under the sanitizers, what the Wayland client library keeps at exit is not ours to report.
wayland() {
  env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_IM_MODULE=none \
    LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-toolkit.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    "$@"
}

wayland timeout 60 "$probe" >"$work/probe.out" 2>"$work/probe.err"
status=$?
if grep -qi 'platform plugin "wayland"' "$work/probe.err"; then
  echo "skipped: no Qt Wayland platform plugin (qt6-wayland)"
  exit 77
fi
[[ $status -eq 0 ]] || fail "the dialog probe ended with status $status"
[[ -s $work/probe.err ]] && fail "the dialogs wrote to standard error"
kill -0 "$weston_pid" 2>/dev/null || fail "weston went away"

# Per dialog: maximized and full screen it is larger than shown, restored it has its own size
# and is fixed again, and its cancel closed it.
python3 - "$work/probe.out" <<'EOF' || fail "a dialog did not follow the window system"
import sys
steps = {}
for line in open(sys.argv[1]):
    dialog, step, *rest = line.split()
    steps.setdefault(dialog, []).append((step, rest))
expected = ["about", "modify-ip", "modify-mac", "password", "assign-addresses", "message", "save"]
# On Wayland the program's dialogs have no largest size: the compositor may maximize any of
# them unasked. A message box fixes its own size again.
sizable = set(expected) - {"message"}
if list(steps) != expected:
    sys.exit(f"dialogs {list(steps)}, expected {expected}")
for dialog, seen in steps.items():
    names = [step for step, _ in seen]
    if names != ["shown", "maximized", "restored", "fullscreen", "restored", "closed"]:
        sys.exit(f"{dialog}: steps {names}")
    size = lambda i: tuple(int(n) for n in seen[i][1][0].split("x"))
    w, h = size(0)
    fixed = "sizable" if dialog in sizable else "fixed"
    if seen[0][1][1] != fixed:
        sys.exit(f"{dialog}: {seen[0][1][1]} when shown")
    for i in (1, 3):
        if size(i)[0] <= w or size(i)[1] <= h:
            sys.exit(f"{dialog}: {seen[i][0]} at {size(i)}, shown at {(w, h)}")
    for i in (2, 4):
        # A message box, once lifted, is left free: the compositor may maximize it again.
        if size(i) != (w, h) or (seen[i][1][1] != fixed and dialog != "message"):
            sys.exit(f"{dialog}: restored at {size(i)} {seen[i][1][1]}, shown at {(w, h)}")
EOF

# The demo's main window on the same compositor, until SIGTERM (status 143).
local_port=$((20000 + RANDOM % 20000))
wayland "$lanorix" --demo --local-port "$local_port" --device-port "$((local_port + 1))" \
  >"$work/lanorix.out" 2>"$work/lanorix.err" &
pid=$!
e2e_track "$pid"
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
kill -TERM "$pid"
wait "$pid"
status=$?
[[ $status -eq 143 ]] || fail "the program ended with status $status after SIGTERM"
[[ -s $work/lanorix.err ]] && fail "the program wrote to standard error"
echo "ok: on Wayland every dialog follows maximize and full screen and gets its size back"
