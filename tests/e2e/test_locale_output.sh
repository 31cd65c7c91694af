#!/usr/bin/env bash
# Output for programs reads the same in every locale: the demo's scan in each format, --help,
# and a bad command line's message and exit status, under English, German and Traditional
# Chinese locale settings (the window alone speaks the user's language).
# usage: test_locale_output.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
if [[ "$(cd "$(dirname "$lanorix")" && pwd)" != "$(cd "$(dirname "$devsim")" && pwd)" ]]; then
  echo "skipped: the simulator is not next to the program"
  exit 77
fi
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init
# Non-default ports on loopback, so that a real program or another test run is not disturbed;
# a pair for each scan, which run side by side.
base_port=$((20000 + RANDOM % 20000))
locales=(
  "LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C"
  "LANGUAGE=de LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8"
  "LANGUAGE=zh_TW:de LC_ALL=zh_TW.UTF-8 LC_MESSAGES=zh_TW.UTF-8 LANG=zh_TW.UTF-8"
)
run() {
  local name=$1 settings=$2
  shift 2
  # shellcheck disable=SC2086
  env $settings QT_QPA_PLATFORM=offscreen timeout 60 "$lanorix" "$@" \
    >"$work/$name.out" 2>"$work/$name.err"
  echo "status $?" >>"$work/$name.out"
}
scans=()
for i in "${!locales[@]}"; do
  for format in tsv csv json; do
    run "scan-$format-$i" "${locales[$i]}" --demo --scan --format "$format" \
      --local-port "$base_port" --device-port $((base_port + 1)) &
    e2e_track $!
    scans+=($!)
    base_port=$((base_port + 2))
  done
  run "help-$i" "${locales[$i]}" --help
  run "bad-$i" "${locales[$i]}" --no-such-option
  cat "$work/bad-$i.err" >>"$work/bad-$i.out"
done
wait "${scans[@]}"
grep -q "status 0" "$work/scan-json-0.out" || fail "the demo's scan failed: $(cat "$work/scan-json-0.err")"
[[ $(grep -c . "$work/scan-tsv-0.out") -eq 7 ]] || fail "the scan did not list six devices"
for i in 1 2; do
  for name in scan-tsv scan-csv scan-json help bad; do
    diff -u "$work/$name-0.out" "$work/$name-$i.out" >"$work/diff.log" ||
      fail "$name differs under ${locales[$i]}: $(head -20 "$work/diff.log")"
  done
done
echo "ok: the scan, --help and a bad command line read the same in English, German and Chinese locales"
