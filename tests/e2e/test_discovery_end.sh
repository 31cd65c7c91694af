#!/usr/bin/env bash
# A discovery that ends when the network has answered, with the request repeated early on:
# 1. a device that answers 1.5 s late is listed by default, and not by a fixed --wait 0.5;
# 2. a lost request costs no device (segment 2's simulator leaves the first request
#    unanswered), while with --retries 0 that segment stays empty;
# 3. a burst of 10,000 replies at 100 Mbit/s line rate is listed whole.
# usage: test_discovery_end.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
e2e_init
e2e_netns_setup de

cat >"$work/seg2.devices" <<'DEV'
Seg2-A | 31 | 10.77.2.10 | 255.255.255.0 | 10.77.2.1 | 00-1A-2B-02-00-01 | 1.20 |
Seg2-B | 32 | 10.77.2.11 | 255.255.255.0 | 10.77.2.1 | 00-1A-2B-02-00-02 | 2.05 |
DEV

# scan NAME [lanorix args...]: in the host namespace; rows in $work/NAME.out, its status in
# $status.
scan() {
  local name=$1
  shift
  timeout 120 ip netns exec "$NETNS_HOST" "$lanorix" scan --profile "$work/none.ini" "$@" \
    >"$work/$name.out" 2>"$work/$name.err"
  status=$?
}
listed() { grep -cE "^$1"$'\t' "$work/$2.out"; }

e2e_devsim "$NETNS_DEV1" seg1 --count 10 --late Device-005=1500 --duration 600 --quiet \
  --log "$work/seg1.log"
seg1=$E2E_PID
e2e_devsim "$NETNS_DEV2" seg2 --file "$work/seg2.devices" --drop-requests 1 --duration 600 \
  --quiet --log "$work/seg2.log"
seg2=$E2E_PID

# 1 and 2: every device, the late one and those behind the lost request included.
scan first
((status == 0)) || fail "first scan: status $status"
[[ $(wc -l <"$work/first.out") -eq 12 ]] || fail "first scan: not twelve rows"
[[ $(listed Device-005 first) -eq 1 ]] || fail "the device 1.5 s late was not listed"
[[ $(listed "Seg2-[AB]" first) -eq 2 ]] || fail "the lost request cost segment 2's devices"
[[ $(wc -l <"$work/seg2.log") -ge 2 ]] || fail "segment 2 heard one request"
echo "ok: the late device and the devices behind a lost request are listed"

scan short --wait 0.5
((status == 0)) || fail "--wait 0.5: status $status"
[[ $(listed Device-005 short) -eq 0 ]] || fail "--wait 0.5 waited for the late device"
[[ $(wc -l <"$work/short.out") -eq 11 ]] || fail "--wait 0.5: not the eleven prompt devices"

e2e_stop "$seg2"
e2e_devsim "$NETNS_DEV2" seg2again --file "$work/seg2.devices" --drop-requests 1 \
  --duration 600 --quiet
scan once --retries 0
((status == 0)) || fail "--retries 0: status $status"
[[ $(listed "Seg2-[AB]" once) -eq 0 ]] || fail "--retries 0: segment 2 answered a lost request"
echo "ok: a fixed wait ends at its time; without repeats a lost request loses its segment"

# 3. The burst, whole.
e2e_stop "$seg1"
e2e_devsim "$NETNS_DEV1" burst --count 10000 --rate 106000 --duration 600 --quiet
scan burst
((status == 0)) || fail "burst: status $status"
rows=$(listed "Device-[0-9]+" burst)
((rows == 10000)) || fail "burst: $rows of 10000 listed"
echo "ok: a burst of 10,000 at line rate is listed whole"
