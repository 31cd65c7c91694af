#!/usr/bin/env bash
# watch and diff against the simulator on two segments. watch --interval 1 --format json lists
# every device as appeared, then, while segment 1's simulator changes its device list (one
# device removed, one at another address, one added), prints changed, appeared and gone in
# that order, each line flushed as it happens, with the keys in their order; SIGINT ends it
# with status 130 (run as an ordinary user where the build tree permits). diff against the list scan printed exits 0 and prints nothing; against a
# baseline with one difference it exits 3 and prints that one; a baseline that does not parse
# exits 65 with its line.
# usage: test_watch_diff.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
e2e_init
e2e_netns_setup wat

cat >"$work/seg1.devices" <<'DEV'
Stays | 31 | 10.77.1.10 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-01 | 1.20 |
Moves | 31 | 10.77.1.11 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-02 | 1.20 |
Leaves | 32 | 10.77.1.12 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-03 | 2.05 |
DEV
cat >"$work/seg2.devices" <<'DEV'
Far | 32 | 10.77.2.10 | 255.255.255.0 | 10.77.2.1 | 00-1A-2B-02-00-01 | 2.05 |
DEV
for seg in 1 2; do
  ns=NETNS_DEV$seg
  e2e_devsim "${!ns}" "devsim$seg" --file "$work/seg$seg.devices" --duration 300 --quiet
  declare "devsim$seg=$E2E_PID"
done

lines() { [[ -f $1 ]] && wc -l <"$1" || echo 0; }
has_lines() { [[ $(lines "$1") -ge $2 ]]; }

# The watch runs as an ordinary user where the build tree lets one run the program.
as_user=()
if setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$lanorix" 2>/dev/null; then
  chmod 711 "$work" # the profile path below, which does not exist, is looked up as that user
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
ip netns exec "$NETNS_HOST" "${as_user[@]}" "$lanorix" watch --interval 1 --format json --local-port 4201 \
  --profile "$work/no-profile.ini" >"$work/watch.out" 2>"$work/watch.err" &
watch=$!
e2e_track "$watch"
# The lines reach the file while the watch runs: each is flushed as it happens.
e2e_await 20 has_lines "$work/watch.out" 4 || fail "the watch did not list the devices"
sleep 1.5
[[ $(lines "$work/watch.out") -eq 4 ]] || fail "events while nothing changed"

cat >"$work/seg1.next" <<'DEV'
Stays | 31 | 10.77.1.10 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-01 | 1.20 |
Moves | 31 | 10.77.1.21 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-02 | 1.20 |
Arrives | 31 | 10.77.1.30 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-05 | 1.20 |
DEV
mv "$work/seg1.next" "$work/seg1.devices"
kill -HUP "$devsim1"
e2e_await 10 grep -q "^devsim: 3 devices read again$" "$work/devsim1.err" ||
  fail "the simulator did not read its devices again"
# Gone three seconds after its last reply, at the start of a discovery.
e2e_await 15 has_lines "$work/watch.out" 7 || fail "the watch did not see the changes"
sleep 1.5
kill -INT "$watch"
wait "$watch"
status=$?
[[ $status -eq 130 ]] || fail "the watch ended with status $status after SIGINT"
[[ ! -s $work/watch.err ]] || fail "the watch said something on standard error"

python3 - "$work/watch.out" >"$work/check_watch.log" 2>&1 <<'PY' || fail "the watch's events are not as expected (check_watch.log)"
import json, re, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
assert lines[-1] == "", "the last event ends its line"
events = [json.loads(line) for line in lines[:-1]]
keys = ["format_version", "event", "time", "mac", "name", "ip", "mask", "gateway", "version",
        "interface", "warnings"]
for e in events:
    assert list(e) == keys + (["before"] if e["event"] == "changed" else []), list(e)
    assert e["format_version"] == 1, e
    assert re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", e["time"]), e["time"]
told = [(e["event"], e["name"], e["ip"], e["interface"]) for e in events]
first = {("appeared", "Stays", "10.77.1.10", "h1"), ("appeared", "Moves", "10.77.1.11", "h1"),
         ("appeared", "Leaves", "10.77.1.12", "h1"), ("appeared", "Far", "10.77.2.10", "h2")}
assert set(told[:4]) == first and len(told) == 7, told
assert told[4:] == [("changed", "Moves", "10.77.1.21", "h1"),
                    ("appeared", "Arrives", "10.77.1.30", "h1"),
                    ("gone", "Leaves", "10.77.1.12", "h1")], told[4:]
moved = events[4]
assert moved["mac"] == "00-1A-2B-01-00-02", moved
assert moved["before"] == {"name": "Moves", "ip": "10.77.1.11", "mask": "255.255.255.0",
                           "gateway": "10.77.1.1", "version": "1.20", "interface": "h1",
                           "warnings": []}, moved["before"]
assert events[6]["mac"] == "00-1A-2B-01-00-03" and events[6]["version"] == "2.05", events[6]
print("ok:", len(events), "events")
PY
python3 "$(dirname "$0")/schema_check.py" "$(dirname "$0")/../../packaging/schemas/watch-event.schema.json" \
  "$work/watch.out" --lines >>"$work/check_watch.log" 2>&1 ||
  fail "the watch's events do not match watch-event.schema.json (check_watch.log)"

# diff: against what scan prints now, and against that with one difference.
ip netns exec "$NETNS_HOST" "$lanorix" scan --format json --local-port 4202 \
  --profile "$work/no-profile.ini" >"$work/base.json" 2>"$work/scan.err" ||
  fail "the scan for the baseline failed"
python3 - "$work/base.json" "$work/one.json" <<'PY' || fail "cannot make the baseline with one difference"
import json, sys
devices = json.load(open(sys.argv[1]))
assert len(devices) == 4, devices
for d in devices:
    if d["name"] == "Arrives":
        d["ip"] = "10.77.1.99"
json.dump(devices, open(sys.argv[2], "w"), indent=1)
PY
declare -A diff_pid
diff_run() { # name port baseline
  ip netns exec "$NETNS_HOST" "$lanorix" diff "$3" --format json --local-port "$2" \
    --profile "$work/no-profile.ini" >"$work/$1.out" 2>"$work/$1.err" &
  diff_pid[$1]=$!
}
diff_run same 4203 "$work/base.json"
diff_run one 4204 "$work/one.json"
wait "${diff_pid[same]}"
status=$?
[[ $status -eq 0 ]] || fail "diff without a difference ended with status $status"
[[ ! -s $work/same.out ]] || fail "diff without a difference printed something"
wait "${diff_pid[one]}"
status=$?
[[ $status -eq 3 ]] || fail "diff with a difference ended with status $status"
python3 - "$work/one.out" <<'PY' || fail "diff did not print the one difference (one.out)"
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
assert len(lines) == 1, lines
e = json.loads(lines[0])
assert (e["event"], e["mac"], e["ip"], e["before"]["ip"]) == \
    ("changed", "00-1A-2B-01-00-05", "10.77.1.30", "10.77.1.99"), e
PY
python3 "$(dirname "$0")/schema_check.py" "$(dirname "$0")/../../packaging/schemas/watch-event.schema.json" \
  "$work/one.out" --lines >"$work/check_diff.log" 2>&1 ||
  fail "diff's event does not match watch-event.schema.json (check_diff.log)"

# A baseline that does not parse: its line, status 65, nothing sent.
printf '[\n  {"name": "A", "ip": "10.77.1.10", "mask": "255.255.255.0", "gateway": "10.77.1.1", "mac": "00-1A-2B-01-00-01", "version": "1.20"},\n  {"name": "B", oops}\n]\n' \
  >"$work/broken.json"
ip netns exec "$NETNS_HOST" "$lanorix" diff "$work/broken.json" --local-port 4205 \
  --profile "$work/no-profile.ini" >"$work/broken.out" 2>"$work/broken.err"
status=$?
[[ $status -eq 65 ]] || fail "a baseline that does not parse ended with status $status"
[[ $(cat "$work/broken.err") == "lanorix: $work/broken.json:3: expected a key in quotes" ]] ||
  fail "no line for the baseline that does not parse"
[[ ! -s $work/broken.out ]] || fail "diff printed something for a baseline that does not parse"
echo "ok: watch told appeared, changed, appeared, gone; diff exited 0, 3 and 65"
