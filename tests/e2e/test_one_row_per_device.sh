#!/usr/bin/env bash
# One device, one row: the host has two interfaces on segment 1 (h1 10.77.1.1 and h3
# 10.77.1.3, joined by a bridge in the device namespace), so the discovery goes out on both,
# every device there answers both requests and each reply arrives twice. The program's scan
# lists each device once, and the window's online count counts it once; two devices that
# share an address are still two rows. Segment 2 (one interface) is counted as before.
# usage: test_one_row_per_device.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
driver="$(dirname "$devsim")/lanorix_command_driver"
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
e2e_init
[[ -x "$driver" ]] || fail "$driver is missing"
e2e_netns_setup row

# Segment 1 becomes a bridge in its device namespace with a second host interface on it.
bridge() {
  ip -n "$NETNS_DEV1" link add br0 type bridge &&
    ip -n "$NETNS_DEV1" addr del 10.77.1.2/24 dev d1 &&
    ip -n "$NETNS_DEV1" link set d1 master br0 &&
    ip -n "$NETNS_HOST" link add h3 type veth peer name d3 netns "$NETNS_DEV1" &&
    ip -n "$NETNS_DEV1" link set d3 master br0 &&
    ip -n "$NETNS_DEV1" addr add 10.77.1.2/24 broadcast 10.77.1.255 dev br0 &&
    ip -n "$NETNS_HOST" addr add 10.77.1.3/24 broadcast 10.77.1.255 dev h3 &&
    ip -n "$NETNS_DEV1" link set d3 up &&
    ip -n "$NETNS_DEV1" link set br0 up &&
    ip -n "$NETNS_HOST" link set h3 up
}
bridge || fail "cannot bridge segment 1"

cat >"$work/seg1.devices" <<'DEV'
# name | model | ip | mask | gateway | mac | version | password
Seg1-A | 31 | 10.77.1.10 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-01 | 1.20 |
Seg1-B | 32 | 10.77.1.11 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-02 | 2.05 |
Twin-1 | 31 | 10.77.1.20 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-03 | 1.20 |
Twin-2 | 31 | 10.77.1.20 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-04 | 1.20 |
DEV
cat >"$work/seg2.devices" <<'DEV'
Seg2-A | 31 | 10.77.2.10 | 255.255.255.0 | 10.77.2.1 | 00-1A-2B-02-00-01 | 1.20 |
DEV
for seg in 1 2; do
  ns=NETNS_DEV$seg
  e2e_devsim "${!ns}" "devsim$seg" --file "$work/seg$seg.devices" --log "$work/seg$seg.log" \
    --duration 120 --quiet
done

rows=(
  $'Seg1-A\t10.77.1.10\t255.255.255.0\t10.77.1.1\t00-1A-2B-01-00-01\t1.20'
  $'Seg1-B\t10.77.1.11\t255.255.255.0\t10.77.1.1\t00-1A-2B-01-00-02\t2.05'
  $'Twin-1\t10.77.1.20\t255.255.255.0\t10.77.1.1\t00-1A-2B-01-00-03\t1.20'
  $'Twin-2\t10.77.1.20\t255.255.255.0\t10.77.1.1\t00-1A-2B-01-00-04\t1.20'
  $'Seg2-A\t10.77.2.10\t255.255.255.0\t10.77.2.1\t00-1A-2B-02-00-01\t1.20'
)
printf '%s\n' "${rows[@]}" | sort >"$work/expected.rows"

# The discovery reached segment 1 on both interfaces, so every reply there came twice.
requests_from() { grep -c " $1:4000 52 514B5A39" "$work/seg$2.log"; }

received=$(e2e_udp_counter "$NETNS_HOST" InDatagrams)
timeout 60 ip netns exec "$NETNS_HOST" "$lanorix" --scan --retries 0 --profile "$work/no-profile.ini" \
  >"$work/scan.out" 2>"$work/scan.err" || fail "lanorix --scan failed"
[[ $(requests_from 10.77.1.1 1) -eq 1 && $(requests_from 10.77.1.3 1) -eq 1 ]] ||
  fail "segment 1 was not asked on both interfaces"
received=$(($(e2e_udp_counter "$NETNS_HOST" InDatagrams) - received))
((received == 9)) || fail "the scan took in $received replies, expected 4 twice and 1"
sort "$work/scan.out" | diff "$work/expected.rows" - >"$work/scan.diff" ||
  fail "the scan did not list each device once (diff in scan.diff)"

# The window: the same rows, and "Online : 5" once the discovery window has closed.
timeout 60 ip netns exec "$NETNS_HOST" "$driver" --in-test-namespace --command none \
  --target 10.77.2.10 >"$work/window.out" 2>"$work/window.err" || fail "the driver failed"
[[ $(requests_from 10.77.1.1 1) -eq 2 && $(requests_from 10.77.1.3 1) -eq 2 ]] ||
  fail "segment 1 was not asked on both interfaces by the window"
sed -n 's/^listed [0-9]* //p' "$work/window.out" | tr ' ' '\t' | sort |
  diff "$work/expected.rows" - >"$work/window.diff" ||
  fail "the window did not list each device once (diff in window.diff)"
grep -qx 'status Online : 5' "$work/window.out" || fail "the online count is not 5"
echo "ok: each device heard on two interfaces is listed and counted once"
