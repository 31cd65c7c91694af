#!/usr/bin/env bash
# Commissioning end to end, in private network namespaces with the default addressing: ten
# simulated devices at one factory address with distinct MAC addresses get ten addresses from
# a plan that `lanorix plan` writes. The dry run sends nothing but discovery requests; apply
# sends each device its datagram out of the one interface that heard it, at the default pace,
# and every device is verified; the undo plan, applied by an ordinary user, puts them back. At
# the same time a wrong password for the other segment's device is not-confirmed (status 3). A
# plan with one address twice is refused (65) with nothing sent. The passwords appear in no
# argument list, output, command log or undo plan.
# usage: test_commission.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
e2e_init
e2e_netns_setup com

password='Se7ret!k' # every device's on segment 1 but the tenth
own='Own-10#x'      # the tenth's, given in the plan's password column
{
  for i in $(seq 1 9); do
    printf 'Box-%02d | 31 | 192.168.1.254 | 255.255.255.0 | 192.168.1.1 | 00-1A-2B-10-00-%02X | 1.20 | %s\n' \
      "$i" "$((32 - i))" "$password"
  done
  printf 'Box-10 | 32 | 192.168.1.254 | 255.255.255.0 | 192.168.1.1 | 00-1A-2B-10-00-10 | 2.05 | %s\n' "$own"
} >"$work/seg1.devices"
echo 'Far-1 | 31 | 10.77.2.10 | 255.255.255.0 | 10.77.2.1 | 00-1A-2B-20-00-01 | 1.20 | far-pw' \
  >"$work/seg2.devices"
for seg in 1 2; do
  ns=NETNS_DEV$seg
  e2e_devsim "${!ns}" "devsim$seg" --file "$work/seg$seg.devices" --log "$work/seg$seg.log" \
    --duration 600 --quiet
done

state="$work/state"
mkdir -p "$state"
request="514B5A39$(printf '0%.0s' $(seq 1 96))"
# Datagrams other than discovery requests that segment SEG heard from local port PORT.
commands() { awk -v r="$request" -v from="10.77.$1.1:${2:-4000}" '$2 == from && $4 != r' \
  "$work/seg$1.log"; }
requests() { awk -v r="$request" '$4 == r' "$work/seg$1.log" | wc -l; }
# run NAME [lanorix args...]: in the host namespace, stdout and stderr to $work/NAME.*; the
# status in $status. Input from $input when set.
run() {
  local name=$1
  shift
  timeout 120 ip netns exec "$NETNS_HOST" env XDG_STATE_HOME="${run_state:-$state}" "${as_user[@]}" \
    "$lanorix" "$@" <"${input:-/dev/null}" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
}
as_user=()

# Every argument list in the host namespace, sampled while the changes run.
watch_argv() {
  while :; do
    for pid in $(ip netns pids "$NETNS_HOST" 2>/dev/null); do
      tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null && echo
    done
    sleep 0.05
  done >>"$work/argv.txt"
}
watch_argv &
watcher=$!
e2e_track "$watcher"

# 1. The plan: the ten at the factory address, in MAC order, ten addresses of the range.
run plan plan --range 10.77.1.100-10.77.1.119 --only-ip 192.168.1.254 --mask 255.255.255.0 \
  --gateway 10.77.1.1
((status == 0)) || fail "plan: status $status"
[[ $(wc -l <"$work/plan.out") -eq 11 ]] || fail "plan: not ten lines and a header"
head -n 3 "$work/plan.out" | tr -d '\r' | diff - <(printf '%s\n' \
  'mac,ip,mask,gateway,name' \
  '00-1A-2B-10-00-10,10.77.1.100,255.255.255.0,10.77.1.1,Box-10' \
  '00-1A-2B-10-00-17,10.77.1.101,255.255.255.0,10.77.1.1,Box-09') >/dev/null ||
  fail "plan: not in MAC order from the first address: $(head -n 3 "$work/plan.out")"
# The tenth device's own password in a password column (a file only its owner may read).
awk -F, -v pw="$own" 'BEGIN { OFS = "," } NR == 1 { print $0 ",password"; next }
  { print $0 "," ($1 == "00-1A-2B-10-00-10" ? pw : "") }' "$work/plan.out" | tr -d '\r' \
  >"$work/plan.csv"
chmod 600 "$work/plan.csv"

# 2. The dry run: would-change for each, nothing on the wire but discovery requests.
requests_before=$(requests 1)
run dry apply "$work/plan.csv" --dry-run
((status == 0)) || fail "dry run: status $status"
[[ $(grep -c $'\twould-change\t' "$work/dry.out") -eq 10 ]] || fail "dry run: not ten would-change"
grep -q $'^00-1A-2B-10-00-10\tBox-10\th1\t192.168.1.254\t255.255.255.0\t192.168.1.1\t00-1A-2B-10-00-10\t10.77.1.100\t' \
  "$work/dry.out" || fail "dry run: the tenth's values now and after"
[[ -z $(commands 1) && -z $(commands 2) ]] || fail "dry run: a command went out"
(($(requests 1) > requests_before)) || fail "dry run: no discovery"

# 3. The apply (undo plan named, password on standard input) and, beside it on another port, a
#    wrong password for the device of segment 2.
printf '%s\n' "$password" >"$work/pw.txt"
printf 'not-it\n' >"$work/wrong.txt"
chmod 600 "$work/pw.txt" "$work/wrong.txt"
(input="$work/wrong.txt" run wrong set-ip 00-1A-2B-20-00-01 --ip 10.77.2.50 --password-stdin \
  --local-port 4001 --format json
  echo "$status" >"$work/wrong.status") &
wrong=$!
input="$work/pw.txt" run apply apply "$work/plan.csv" --password-stdin --undo-file \
  "$work/undo.csv" --format csv
wait "$wrong"
((status == 0)) || fail "apply: status $status"
[[ $(grep -c ',verified,' "$work/apply.out") -eq 10 ]] || fail "apply: not ten verified"
grep -qx "lanorix: undo plan: $work/undo.csv (lanorix apply $work/undo.csv puts the devices back)" \
  "$work/apply.err" || fail "apply: the undo plan is not named"
# Each device's set-IP and set-gateway datagrams back to back, out of h1 only, at most ten a
# second.
[[ $(commands 1 | awk '{ print substr($4, 7, 2) }' | tr '\n' ' ') == \
  "$(printf '3A 3E %.0s' {1..10})" ]] || fail "apply: not each device's two datagrams in turn"
[[ -z $(commands 2) ]] || fail "apply: a command reached segment 2"
commands 1 | awk '{ if (NR > 1 && ($1 - t) < 90000) { print "gap " ($1 - t) " us"; bad = 1 }
  t = $1 } END { exit bad }' || fail "apply: datagrams faster than ten a second"
[[ $(cat "$work/wrong.status") -eq 3 ]] || fail "wrong password: status $(cat "$work/wrong.status")"
grep -q '"result": "not-confirmed", "detail": "shows Far-1 10.77.2.10 ' "$work/wrong.out" ||
  fail "wrong password: not not-confirmed"
[[ $(commands 2 4001 | wc -l) -eq 1 ]] || fail "wrong password: not one datagram to segment 2"
# The outcome shows what was asked and, apart, what the device was seen showing.
python3 - "$work/wrong.out" <<'PY' || fail "wrong password: after is not what the device showed"
import json, sys
[row] = json.load(open(sys.argv[1]))
assert row["target"]["ip"] == "10.77.2.50", row
assert row["after"]["ip"] == "10.77.2.10" and row["after"]["mac"] == "00-1A-2B-20-00-01", row
PY

# 4. A plan with one address twice: refused with its line, nothing sent, not even a discovery.
printf 'mac,ip\n00-1A-2B-10-00-17,10.77.1.150\n00-1A-2B-10-00-18,10.77.1.150\n' >"$work/twice.csv"
requests_before=$(requests 1)
sent_before=$(commands 1 | wc -l)
run twice apply "$work/twice.csv" --password-file "$work/pw.txt"
((status == 65)) || fail "twice: status $status"
grep -q "twice.csv: line 3: the address 10.77.1.150 is given on line 2 too" "$work/twice.err" ||
  fail "twice: the line is not named"
[[ $(requests 1) -eq $requests_before && $(commands 1 | wc -l) -eq $sent_before ]] ||
  fail "twice: something was sent"

# 5. The undo plan, by an ordinary user with the password in the environment: every device back
#    at the factory address, each line giving back what changed (address and gateway).
tr -d '\r' <"$work/undo.csv" | grep -c ',192.168.1.254,,192.168.1.1,Box-[0-9]*,yes$' |
  grep -qx 10 || fail "undo plan: $(cat "$work/undo.csv")"
# The tenth device's own password for the way back too.
awk -F, -v pw="$own" 'BEGIN { OFS = "," } NR == 1 { print $0 ",password"; next }
  { print $0 "," ($1 == "00-1A-2B-10-00-10" ? pw : "") }' "$work/undo.csv" | tr -d '\r' \
  >"$work/undo-pw.csv"
chmod 644 "$work/undo-pw.csv" "$work/undo.csv"
chmod 711 "$work"
user_state="$work/user-state"
mkdir -p "$user_state"
if setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$lanorix" 2>/dev/null; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  chown 65534:65534 "$user_state"
else
  echo "commission: the undo runs as root (uid 65534 cannot run $lanorix)"
fi
# In the environment, which no other user can read: never in an argument list.
LANORIX_PASSWORD="$password" run_state="$user_state" run undo apply "$work/undo-pw.csv"
as_user=()
((status == 0)) || fail "undo: status $status"
[[ $(grep -c $'\tverified\t' "$work/undo.out") -eq 10 ]] || fail "undo: not ten verified"
grep -q 'warning: .*undo-pw.csv holds passwords and can be read by every user' "$work/undo.err" ||
  fail "undo: no warning for a plan with passwords that others may read"
[[ $(grep -c $'\t192.168.1.254\t255.255.255.0\t192.168.1.1\t00-1A-2B-10-00-[0-9A-F]*\tverified' \
  "$work/undo.out") -eq 10 ]] || fail "undo: not all back at the factory address"
ls "$user_state"/lanorix/undo-*.csv >/dev/null 2>&1 ||
  fail "undo: no undo plan in the user's state folder"

# 6. The command logs have every datagram and result; no password anywhere.
log="$state/lanorix/commands.jsonl"
user_log="$user_state/lanorix/commands.jsonl"
# The JSON outputs match the schemas the package ships.
schemas="$(dirname "$0")/../../packaging/schemas"
python3 "$(dirname "$0")/schema_check.py" "$schemas/outcome.schema.json" "$work/wrong.out" \
  >"$work/schema.log" 2>&1 || fail "the outcome does not match outcome.schema.json (schema.log)"
python3 "$(dirname "$0")/schema_check.py" "$schemas/command-log.schema.json" "$log" --lines \
  >>"$work/schema.log" 2>&1 || fail "the command log does not match command-log.schema.json (schema.log)"
[[ $(grep -c '"event":"sent".*"result":"sent"' "$log") -eq 21 ]] || fail "log: not 21 datagrams"
[[ $(grep -c '"event":"outcome".*"result":"verified"' "$log") -eq 10 ]] ||
  fail "log: not 10 verified"
[[ $(grep -c '"event":"outcome".*"result":"not-confirmed"' "$log") -eq 1 ]] ||
  fail "log: the wrong password's outcome is missing"
[[ $(grep -c '"event":"sent".*"result":"sent"' "$user_log") -eq 20 &&
  $(grep -c '"event":"outcome".*"result":"verified"' "$user_log") -eq 10 ]] ||
  fail "the ordinary user's log: not twenty sent and ten verified"
kill "$watcher"
wait "$watcher" 2>/dev/null
grep -q 'apply .*plan.csv' "$work/argv.txt" || fail "the argument lists were not seen"
for secret in "$password" "$own" not-it; do
  for f in "$work"/*.out "$work"/*.err "$work/argv.txt" "$work/undo.csv" "$log" "$user_log" \
    "$state"/lanorix/undo-*.csv "$user_state"/lanorix/undo-*.csv; do
    grep -qF -- "$secret" "$f" && fail "a password is in ${f##*/}"
  done
done

echo "ok: ten devices at one factory address planned, dry-run, applied at the pace, verified and put back by their undo plan; a wrong password is not-confirmed (3), an address twice refused (65) with nothing sent; no password in argv, output, log or undo plan"
