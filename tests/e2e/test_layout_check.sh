#!/usr/bin/env bash
# The layout check: the main window and every dialog at scales 1, 1.5 and 2, light and dark,
# on Qt's offscreen platform: no control outside its window or over another, no text cut, no
# smallest size beyond a 1,280 x 800 screen. The pictures go to LANORIX_SCREENSHOTS (default
# build/test/screenshots next to the binaries), to be looked at before a window change is done;
# then at scale 1 under Xvfb with openbox and on weston, where they are installed.
# usage: test_layout_check.sh <lanorix binary> <devsim binary>
set -u
check="$(dirname "$2")/lanorix_layout_check"
[[ -x $check ]] || { echo "skipped: no $check"; exit 77; }
pictures=${LANORIX_SCREENSHOTS:-"$(dirname "$2")/screenshots"}
mkdir -p "$pictures"
failed=0
for scale in 1 1.5 2; do
  for palette in light dark; do
    flags=()
    [[ $palette == dark ]] && flags=(--dark)
    if ! QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$scale timeout 120 "$check" "$pictures" \
      "x$scale-$palette" "${flags[@]}" >"$pictures/problems-x$scale-$palette.txt" 2>&1; then
      echo "at scale $scale, $palette:"
      sed 's/^/  /' "$pictures/problems-x$scale-$palette.txt"
      failed=1
    fi
  done
done
# The same on a real X server with a window manager, and on a Wayland compositor, at scale 1,
# where they are installed: what a user of those desktops sees.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init
run_on() {
  local name=$1
  shift
  if ! env "$@" \
    LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-toolkit.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    timeout 120 "$check" "$pictures" "$name" \
    >"$pictures/problems-$name.txt" 2>&1; then
    echo "on $name:"
    sed 's/^/  /' "$pictures/problems-$name.txt"
    failed=1
  fi
}
if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
  e2e_xvfb
  DISPLAY=$E2E_DISPLAY openbox >"$work/openbox.log" 2>&1 &
  e2e_track $!
  sleep 1
  run_on x1-openbox DISPLAY="$E2E_DISPLAY" QT_QPA_PLATFORM=xcb
fi
if command -v weston >/dev/null; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  weston --backend=headless-backend.so --socket=lanorix-layout --idle-time=0 --no-config \
    >"$work/weston.log" 2>&1 &
  e2e_track $!
  if e2e_await 10 test -S "$XDG_RUNTIME_DIR/lanorix-layout"; then
    run_on x1-weston -u DISPLAY WAYLAND_DISPLAY=lanorix-layout QT_QPA_PLATFORM=wayland \
      QT_IM_MODULE=none
  fi
fi

[[ $failed -eq 0 ]] || { echo "FAIL: windows a user cannot read (pictures in $pictures)"; exit 1; }
echo "ok: every window readable at scales 1, 1.5 and 2, light and dark (pictures in $pictures)"
