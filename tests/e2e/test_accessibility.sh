#!/usr/bin/env bash
# The running program read from outside through the accessibility bus, as a screen reader
# reads it: lanorix --demo on a virtual X display (Xvfb) with a private session bus and the
# accessibility bus; accessibility/atspi_reader.py finds the device table with its headers,
# rows and cells, the named toolbar buttons, the online pane, the context menu from the Menu
# key (one Enter runs its first item), the IP settings dialog's fields, a password prompt that
# shows nothing typed on the bus, and a narrow window's named toolbar overflow button. Everything stays on loopback with non-default ports.
# Skipped (77) only when the machine lacks what this needs: Xvfb, a D-Bus daemon, the
# accessibility bus launcher, or Python's AT-SPI bindings (scripts/setup.sh --test installs them).
# usage: test_accessibility.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [[ -x $candidate ]] && launcher=$candidate && break
done
missing=""
command -v Xvfb >/dev/null || missing+=" Xvfb"
command -v xdotool >/dev/null || missing+=" xdotool"
command -v dbus-run-session >/dev/null || missing+=" dbus-run-session"
[[ -n $launcher ]] || missing+=" at-spi-bus-launcher"
"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
  2>/dev/null || missing+=" python3-gi/gir1.2-atspi-2.0"
if [[ -n $missing ]]; then
  echo "skipped: needs$missing"
  exit 77
fi

# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_init
e2e_xvfb
display=${E2E_DISPLAY#:}

local_port=$((20000 + RANDOM % 20000))
device_port=$((local_port + 1))
# The session: its own bus, the accessibility bus on it, the program, then the reader.
cat >"$work/session.sh" <<EOF
set -u
export DISPLAY=:$display  # the reader presses keys on it
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
launcher_pid=\$!
ready() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress >/dev/null 2>&1; }
for ((i = 0; i < 200; i++)); do ready && break; sleep 0.1; done
ready || { echo "the accessibility bus did not start"; kill \$launcher_pid; exit 1; }
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
  "$lanorix" --demo --local-port $local_port --device-port $device_port \
  >"$work/lanorix.log" 2>&1 &
program=\$!
timeout 180 "$python" "$here/accessibility/atspi_reader.py" \$program 6
status=\$?
if [[ -n "\${LANORIX_A11Y_SCREENSHOT:-}" ]]; then
  import -window root "\$LANORIX_A11Y_SCREENSHOT" 2>/dev/null
fi
kill \$program 2>/dev/null
wait \$program 2>/dev/null
kill \$launcher_pid 2>/dev/null
wait \$launcher_pid 2>/dev/null
exit \$status
EOF
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS timeout 300 \
  dbus-run-session -- bash "$work/session.sh" >"$work/reader.log" 2>&1
status=$?
cat "$work/reader.log"
[[ $status -eq 0 ]] || fail "the accessibility tree is not what a screen reader needs"
echo "PASS"
