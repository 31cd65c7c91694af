#!/usr/bin/env bash
# diff and watch at their edges, end to end in private network namespaces: diff sends its
# request again (--retries) and, when no device answers at all, prints no event and says so
# (status 1) instead of calling every device gone; watch ends when the reader of its output
# goes, also when nothing more is to be written (watch | head -2 on a quiet network).
# usage: test_cli_diff_watch.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
e2e_init
e2e_netns_setup dw

cat >"$work/seg1.devices" <<'EOF'
Dw-1 | 31 | 10.77.1.20 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-50-00-01 | 1.20 | pw
Dw-2 | 31 | 10.77.1.21 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-50-00-02 | 1.20 | pw
EOF
e2e_devsim "$NETNS_DEV1" devsim1 --file "$work/seg1.devices" --log "$work/seg1.log" \
  --duration 600 --quiet

request="514B5A39$(printf '0%.0s' $(seq 1 96))"
requests() { awk -v r="$request" '$4 == r' "$work/seg1.log" | wc -l; }
run() {
  local name=$1
  shift
  timeout 120 ip netns exec "$NETNS_HOST" "$lanorix" "$@" </dev/null >"$work/$name.out" \
    2>"$work/$name.err"
  status=$?
}

run scan scan --format json
((status == 0)) || fail "scan: status $status"
cp "$work/scan.out" "$work/baseline.json"

# 1. Nothing answers (the devices listen on another port): no event, said, status 1.
run silent diff "$work/baseline.json" --device-port 3999 --retries 0
((status == 1)) || fail "silent: status $status, not 1"
[[ ! -s $work/silent.out ]] || fail "silent: events printed: $(cat "$work/silent.out")"
grep -q 'no device answered at all' "$work/silent.err" || fail "silent: not said"

# 2. --retries: the request goes that many more times; the network is as the baseline.
before=$(requests)
run same diff "$work/baseline.json" --retries=3
((status == 0)) || fail "same: status $status"
[[ $(($(requests) - before)) -eq 4 ]] || fail "same: $(($(requests) - before)) requests, not 4"

# 3. watch | head -2 on a quiet network: two appeared lines, then the watch ends (141).
timeout 60 ip netns exec "$NETNS_HOST" bash -c \
  '"$0" watch --interval 60 </dev/null 2>"$1" | head -2 >"$2"; echo "${PIPESTATUS[0]}" >"$3"' \
  "$lanorix" "$work/watch.err" "$work/watch.out" "$work/watch.status"
(($? != 124)) || fail "watch | head -2 did not end"
[[ $(grep -c '^appeared' "$work/watch.out") -eq 2 ]] || fail "watch: not two appeared lines"
[[ $(cat "$work/watch.status") -eq 141 ]] || fail "watch: status $(cat "$work/watch.status")"

echo "PASS: diff retries and tells silence from gone; watch ends with its reader"
