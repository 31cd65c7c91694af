#!/usr/bin/env bash
# Two agents (lanorix-cli agent), each on a segment of its own with simulated devices, publish
# into a real broker (Debian's mosquitto, with a user and password, on the host namespace's
# loopback); a real MQTT client (mosquitto_sub) and scan --broker read what arrives: every
# device of every segment; a change and a disappearance as events and retained state; an
# agent killed shows offline by its last will and comes back online; the broker stopped and
# started again while a device appears gets the whole state back and the events kept; a
# malformed retained message is skipped with a message.
# usage: test_agent_broker.sh <lanorix binary> <devsim binary>   (lanorix-cli sits beside lanorix)
set -u
cli="$(dirname "$1")/lanorix-cli"
devsim=$2
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
for tool in mosquitto mosquitto_sub mosquitto_pub mosquitto_passwd python3; do
  command -v "$tool" >/dev/null || { echo "skipped: needs $tool (scripts/setup.sh --test)"; exit 77; }
done
[[ -x $cli ]] || { echo "skipped: no lanorix-cli beside $1"; exit 77; }
e2e_init
e2e_netns_setup agt

cat >"$work/seg1.devices" <<'DEV'
Stays | 31 | 10.77.1.10 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-01 | 1.20 |
Moves | 31 | 10.77.1.11 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-02 | 1.20 |
Leaves | 32 | 10.77.1.12 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-03 | 2.05 |
DEV
cat >"$work/seg2.devices" <<'DEV'
Far | 32 | 10.77.2.10 | 255.255.255.0 | 10.77.2.1 | 00-1A-2B-02-00-01 | 2.05 |
Farther | 31 | 10.77.2.11 | 255.255.255.0 | 10.77.2.1 | 00-1A-2B-02-00-02 | 1.20 |
DEV
for seg in 1 2; do
  ns=NETNS_DEV$seg
  e2e_devsim "${!ns}" "devsim$seg" --file "$work/seg$seg.devices" --duration 300 --quiet
  declare "devsim$seg=$E2E_PID"
done

# The broker: loopback of the host namespace, a port off the default, a user and password.
port=$((20000 + RANDOM % 20000))
printf 'secret-%s\n' "$RANDOM" >"$work/password"
chmod 600 "$work/password"
password=$(cat "$work/password")
mosquitto_passwd -c -b "$work/passwd" lanorix "$password" >/dev/null 2>&1 || fail "mosquitto_passwd"
cat >"$work/mosquitto.conf" <<CONF
user root
per_listener_settings false
allow_anonymous false
password_file $work/passwd
persistence false
listener $port 127.0.0.1
CONF
start_broker() {
  ip netns exec "$NETNS_HOST" mosquitto -c "$work/mosquitto.conf" >>"$work/broker.log" 2>&1 &
  broker=$!
  e2e_track "$broker"
  e2e_await 10 ip netns exec "$NETNS_HOST" mosquitto_pub -h 127.0.0.1 -p "$port" -u lanorix \
    -P "$password" -t lanorix/ready -n 2>/dev/null || fail "the broker did not start"
}
start_broker
url="mqtt://127.0.0.1:$port"
auth=(--broker-user lanorix --broker-password-file "$work/password")
sub() { # mosquitto_sub in the host namespace with the test's user
  ip netns exec "$NETNS_HOST" mosquitto_sub -h 127.0.0.1 -p "$port" -u lanorix -P "$password" "$@"
}
# The retained devices as "topic payload" lines, sorted.
retained() {
  sub -t 'lanorix/v1/+/devices/+' -t 'lanorix/v1/+/agent' --retained-only -W 2 -v 2>/dev/null |
    sort >"$work/retained.txt"
  return 0
}
retained_has() { retained; grep -q -- "$1" "$work/retained.txt"; }
retained_lacks() { retained; ! grep -q -- "$1" "$work/retained.txt"; }

declare -A agent_pid
metrics_port=$((port + 1))
start_agent() { # n segment interface local-port [options]
  local n=$1 segment=$2 interface=$3 local_port=$4
  shift 4
  ip netns exec "$NETNS_HOST" "$cli" agent --broker "$url" "${auth[@]}" --segment "$segment" \
    --interface "$interface" --local-port "$local_port" --interval 1 --gone-after 3 "$@" \
    --profile "$work/no-profile.ini" >>"$work/agent$n.out" 2>>"$work/agent$n.err" &
  agent_pid[$n]=$!
  e2e_track "${agent_pid[$n]}"
}
# Agent 1's Prometheus text, checked for the format's rules, into metrics.txt.
metrics() {
  ip netns exec "$NETNS_HOST" python3 - "$metrics_port" >"$work/metrics.txt" 2>"$work/metrics.err" <<'PY'
import re, sys, urllib.request
with urllib.request.urlopen(f"http://127.0.0.1:{sys.argv[1]}/metrics", timeout=5) as answer:
    assert answer.headers["Content-Type"].startswith("text/plain; version=0.0.4"), answer.headers
    text = answer.read().decode("utf-8")
typed = {}
sample = re.compile(r'([a-zA-Z_:][a-zA-Z0-9_:]*)(\{([a-zA-Z_][a-zA-Z0-9_]*="(\\.|[^"\\])*",?)*\})? (\S+)$')
for line in text.splitlines():
    if line.startswith("# TYPE "):
        _, _, name, kind = line.split(" ")
        assert kind in ("gauge", "counter"), line
        assert not kind == "counter" or name.endswith("_total"), line
        typed[name] = kind
    elif not line.startswith("# HELP "):
        m = sample.match(line)
        assert m and m.group(1) in typed, line
        float(m.group(5))
print(text, end="")
PY
}
# Every event as it reaches the broker.
sub -t 'lanorix/v1/+/events' -v >"$work/events.txt" 2>"$work/events.err" &
e2e_track $!
start_agent 1 line1 h1 4301 --metrics "127.0.0.1:$metrics_port"
start_agent 2 line2 h2 4302

# --- the inventory: every device of every segment ------------------------------------------
count_devices() { retained; [[ $(grep -c '/devices/' "$work/retained.txt") -eq $1 ]]; }
e2e_await 20 count_devices 5 || fail "the broker does not hold the five devices"
python3 - "$work/retained.txt" <<'PY' || fail "the retained state is not as expected"
import json, sys
state = {}
for line in open(sys.argv[1], encoding="utf-8"):
    topic, payload = line.rstrip("\n").split(" ", 1)
    state[topic] = json.loads(payload)
devices = {t: d for t, d in state.items() if "/devices/" in t}
want = {"lanorix/v1/line1/devices/00-1A-2B-01-00-01": ("Stays", "line1"),
        "lanorix/v1/line1/devices/00-1A-2B-01-00-02": ("Moves", "line1"),
        "lanorix/v1/line1/devices/00-1A-2B-01-00-03": ("Leaves", "line1"),
        "lanorix/v1/line2/devices/00-1A-2B-02-00-01": ("Far", "line2"),
        "lanorix/v1/line2/devices/00-1A-2B-02-00-02": ("Farther", "line2")}
assert {t: (d["name"], d["segment"]) for t, d in devices.items()} == want, devices
keys = ["format_version", "name", "ip", "mask", "gateway", "mac", "version", "model",
        "interface", "local_address", "warnings", "segment", "first_seen", "last_seen"]
for t, d in devices.items():
    assert list(d) == keys, list(d)
    assert t.endswith(d["mac"]), (t, d["mac"])
assert devices["lanorix/v1/line2/devices/00-1A-2B-02-00-01"]["interface"] == "h2"
for seg in ("line1", "line2"):
    assert state[f"lanorix/v1/{seg}/agent"]["state"] == "online", state
PY
ip netns exec "$NETNS_HOST" "$cli" scan --broker "$url" "${auth[@]}" --format json \
  >"$work/inventory.json" 2>"$work/inventory.err" || fail "scan --broker failed"
python3 - "$work/inventory.json" <<'PY' || fail "scan --broker does not list the five devices"
import json, sys
devices = json.load(open(sys.argv[1]))
assert [(d["segment"], d["name"]) for d in devices] == [
    ("line1", "Stays"), ("line1", "Moves"), ("line1", "Leaves"),
    ("line2", "Far"), ("line2", "Farther")], devices
PY
[[ ! -s $work/inventory.err ]] || fail "scan --broker said something with every agent online"
ip netns exec "$NETNS_HOST" "$cli" scan --broker "$url" "${auth[@]}" --segment 'line2' \
  >"$work/inventory.tsv" 2>>"$work/inventory.err" || fail "scan --broker --segment failed"
[[ $(cut -f1,7 "$work/inventory.tsv" | tr '\t' ' ') == $'Far line2\nFarther line2' ]] ||
  fail "scan --broker --segment line2 as tsv is not segment 2's devices with the segment last"

e2e_await 10 metrics || fail "agent 1 serves no metrics (metrics.err)"
for want in 'lanorix_devices{segment="line1"} 3' 'lanorix_broker_connected{segment="line1"} 1' \
  'lanorix_device_info{segment="line1",mac="00-1A-2B-01-00-02",ip="10.77.1.11",name="Moves",version="1.20",model="31"} 1' \
  'lanorix_device_last_seen_timestamp_seconds{segment="line1",mac="00-1A-2B-01-00-01"} 1' \
  'lanorix_replies_lost_total{segment="line1"} 0' 'lanorix_discovery_duration_seconds{segment="line1"} '; do
  grep -qF -- "$want" "$work/metrics.txt" || fail "the metrics lack: $want"
done
# Prometheus' own check of names, help, types and units, where Debian's prometheus is installed.
if command -v promtool >/dev/null; then
  promtool check metrics <"$work/metrics.txt" >"$work/promtool.log" 2>&1 ||
    fail "promtool check metrics finds fault (promtool.log)"
fi

# --- a change and a disappearance ----------------------------------------------------------
cat >"$work/seg1.next" <<'DEV'
Stays | 31 | 10.77.1.10 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-01 | 1.20 |
Moves | 31 | 10.77.1.21 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-02 | 1.20 |
DEV
mv "$work/seg1.next" "$work/seg1.devices"
kill -HUP "$devsim1"
e2e_await 15 retained_lacks '00-1A-2B-01-00-03' || fail "the device gone stays retained"
e2e_await 5 retained_has '"ip": "10.77.1.21"' || fail "the changed device's state is not retained"
e2e_await 5 grep -q '"event": *"gone".*00-1A-2B-01-00-03' "$work/events.txt" ||
  fail "no gone event reached the broker"
grep -q '^lanorix/v1/line1/events {"segment":"line1",.*"event": *"changed".*"ip": *"10.77.1.21"' \
  "$work/events.txt" || fail "no changed event reached the broker"

# --- an agent killed: its last will; started again: online -------------------------------------
kill -KILL "${agent_pid[2]}"
wait "${agent_pid[2]}" 2>/dev/null
e2e_await 10 retained_has 'lanorix/v1/line2/agent {"state":"offline"}' ||
  fail "the killed agent does not show offline"
ip netns exec "$NETNS_HOST" "$cli" scan --broker "$url" "${auth[@]}" >/dev/null \
  2>"$work/offline.err" || fail "scan --broker with an agent offline failed"
grep -q '^lanorix: segment line2: the agent is offline; its 2 devices are as last seen, at the latest 20' \
  "$work/offline.err" || fail "scan --broker did not say segment 2's agent is offline"
start_agent 2 line2 h2 4302
e2e_await 10 retained_has 'lanorix/v1/line2/agent {"state":"online"' ||
  fail "the agent started again is not online"

# --- the broker stopped and started again while a device appears -------------------------------
kill -TERM "$broker"
wait "$broker" 2>/dev/null
e2e_await 10 grep -q "the broker cannot be reached" "$work/agent1.err" ||
  fail "agent 1 did not say the broker is away"
broker_away() { metrics && grep -qF 'lanorix_broker_connected{segment="line1"} 0' "$work/metrics.txt"; }
e2e_await 5 broker_away || fail "the metrics do not show the broker away"
cat >>"$work/seg1.devices" <<'DEV'
Arrives | 31 | 10.77.1.30 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-05 | 1.20 |
DEV
kill -HUP "$devsim1"
sleep 3 # the agent hears it while the broker is away
# Without persistence the broker starts empty: the agents must publish their state again.
start_broker
sub -t 'lanorix/v1/+/events' -v >>"$work/events.txt" 2>>"$work/events.err" &
e2e_track $!
e2e_await 40 count_devices 5 || fail "the agents did not publish their state again"
retained_has '00-1A-2B-01-00-05' || fail "the device that appeared meanwhile is not retained"
retained_lacks '00-1A-2B-01-00-03' || fail "a gone device came back"
e2e_await 10 grep -q '"event": *"appeared".*00-1A-2B-01-00-05' "$work/events.txt" ||
  fail "the event kept while the broker was away did not reach it"
grep -q "events were dropped" "$work/agent1.err" && fail "agent 1 dropped events below its backlog"

# --- a malformed retained message ---------------------------------------------------------------
ip netns exec "$NETNS_HOST" mosquitto_pub -h 127.0.0.1 -p "$port" -u lanorix -P "$password" -r \
  -t 'lanorix/v1/bad/devices/00-1A-2B-09-00-01' -m '{"name": "half' || fail "mosquitto_pub"
ip netns exec "$NETNS_HOST" "$cli" scan --broker "$url" "${auth[@]}" --format csv \
  >"$work/after.csv" 2>"$work/after.err" || fail "scan --broker with a malformed message failed"
grep -q 'a retained message on "lanorix/v1/bad/devices/00-1A-2B-09-00-01" is skipped' \
  "$work/after.err" || fail "the malformed message was not said skipped"
[[ $(grep -c ',line[12]' "$work/after.csv") -eq 5 ]] || fail "scan --broker lost devices"
head -1 "$work/after.csv" | grep -q ',Segment' || fail "the csv has no Segment column"

# --- a clean end says offline ---------------------------------------------------------------------
kill -TERM "${agent_pid[1]}"
wait "${agent_pid[1]}"
status=$?
[[ $status -eq 143 ]] || fail "agent 1 ended with status $status after SIGTERM"
retained_has 'lanorix/v1/line1/agent {"state":"offline"}' || fail "a stopped agent is not offline"
cat "$work/agent1.err"
echo "ok: two agents, one broker in $SECONDS s"
