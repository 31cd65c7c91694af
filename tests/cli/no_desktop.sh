#!/usr/bin/env bash
# lanorix-cli links none of the desktop's libraries (Qt's Gui, Widgets, PrintSupport, DBus, or
# Qt at all) and answers without a display; without a subcommand it says the window is
# lanorix's and exits 64.
# usage: no_desktop.sh <lanorix-cli binary>
set -u
program=$1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
libraries=$(ldd "$program") || fail "ldd $program"
if grep -E 'libQt6|libGL|libX11|libwayland|libdbus' <<<"$libraries"; then
  fail "lanorix-cli links a desktop library"
fi
grep -q 'libmosquitto' <<<"$libraries" || fail "lanorix-cli does not link libmosquitto"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help >/dev/null ||
  fail "lanorix-cli --help without a display"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >/dev/null 2>"${TMPDIR:-/tmp}/no_desktop.$$"
status=$?
message=$(cat "${TMPDIR:-/tmp}/no_desktop.$$")
rm -f "${TMPDIR:-/tmp}/no_desktop.$$"
[[ $status -eq 64 ]] || fail "lanorix-cli without a subcommand exited $status, not 64"
grep -q "give a subcommand" <<<"$message" || fail "lanorix-cli without a subcommand said: $message"
echo "ok: lanorix-cli links no desktop library and runs without a display"
