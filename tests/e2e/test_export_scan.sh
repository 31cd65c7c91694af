#!/usr/bin/env bash
# The scan's machine-readable output against the simulator on two segments: --format json and
# --format csv are read back with python3's json and csv modules and agree with each other and
# with the tab-separated list, row for row in IP address order; a name with quotes, a comma,
# line breaks, a backslash, a control character and a byte that is not UTF-8 comes back in JSON
# as the list shows it, in TSV and CSV with each control character U+FFFD; a name that starts
# with = is defanged in CSV; each row names the interface that heard its device, this computer's address
# there, the reply's model code and its warnings (a device at the segment's broadcast address
# or at this computer's own address among them). Exit statuses: 0 after a discovery with or
# without devices, 1 (and nothing printed) when the port cannot be bound, 74 when the list
# cannot be written.
# usage: test_export_scan.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
command -v python3 >/dev/null || { echo "skipped: needs python3"; exit 77; }
e2e_init
e2e_netns_setup exp

# Name bytes: " Q , 1 LF CR TAB \ 0x01 0xFF A
cat >"$work/seg1.devices" <<'DEV'
hex:22512C310A0D095C01FF41 | 31 | 10.77.1.10 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-01 | 1.20 |
Dup-A | 31 | 10.77.1.20 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-02 | 1.20 |
Dup-B | 32 | 10.77.1.20 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-03 | 2.05 |
NoDhcp | 31 | 169.254.7.7 | 255.255.0.0 | 0.0.0.0 | 00-1A-2B-01-00-04 | 1.20 |
Other | 7 | 10.77.1.30 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-05 | 1.00 |
Bcast | 31 | 10.77.1.255 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-06 | 1.20 |
Host | 31 | 10.77.1.1 | 255.255.255.0 | 10.77.1.254 | 00-1A-2B-01-00-07 | 1.20 |
DEV
cat >"$work/seg2.devices" <<'DEV'
Seg2-A | 32 | 10.77.2.10 | 255.255.255.0 | 10.77.2.1 | 00-1A-2B-02-00-01 | 2.05 |
Far | 31 | 10.99.0.5 | 255.255.255.0 | 10.99.0.1 | 00-1A-2B-02-00-02 | 1.20 |
=HYPERLINK(1) | 31 | 10.77.2.20 | 255.255.255.0 | 10.77.2.1 | 00-1A-2B-02-00-03 | 1.20 |
DEV
for seg in 1 2; do
  ns=NETNS_DEV$seg
  e2e_devsim "${!ns}" "devsim$seg" --file "$work/seg$seg.devices" --duration 300 --quiet
done

# scan NAME PORT [options...]: starts a scan from local port PORT (the scans run side by side,
# each on its own port: the simulator answers the port that asked); its standard output goes
# to $work/NAME.out. scanned NAME: waits for it and sets $status.
declare -A scan_pid
scan() {
  local name=$1 port=$2
  shift 2
  timeout 60 ip netns exec "$NETNS_HOST" "$lanorix" --scan --profile "$work/no-profile.ini" \
    --local-port "$port" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  scan_pid[$name]=$!
}
scanned() {
  wait "${scan_pid[$1]}"
  status=$?
}

scan tsv 4101
scan json 4102 --format json
scan csv 4103 --format csv
# A discovery that finds nothing (no device listens on that port) still succeeds.
scan none_json 4104 --format json --device-port 3999
scan none_csv 4105 --format csv --device-port 3999
# Standard output that cannot take the list.
timeout 60 ip netns exec "$NETNS_HOST" "$lanorix" --scan --format json --local-port 4106 \
  --profile "$work/no-profile.ini" >/dev/full 2>"$work/full.err" &
scan_pid[full]=$!
scanned tsv
[[ $status -eq 0 ]] || fail "--scan ended with status $status"
scanned json
[[ $status -eq 0 ]] || fail "--scan --format json ended with status $status"
scanned csv
[[ $status -eq 0 ]] || fail "--scan --format csv ended with status $status"

python3 - "$work" >"$work/check.log" 2>&1 <<'PY' || fail "the exports do not read back as expected (check.log)"
import csv, json, sys
work = sys.argv[1]
R = "\ufffd"
hostile = '"Q,1\n\r\t\\\x01' + R + "A"
# By MAC: name, model, interface, local address, warnings.
expected = {
    "00-1A-2B-01-00-01": (hostile, 31, "h1", "10.77.1.1/24", []),
    "00-1A-2B-01-00-02": ("Dup-A", 31, "h1", "10.77.1.1/24", ["duplicate-ip"]),
    "00-1A-2B-01-00-03": ("Dup-B", 32, "h1", "10.77.1.1/24", ["duplicate-ip"]),
    "00-1A-2B-01-00-04": ("NoDhcp", 31, "h1", "10.77.1.1/24", ["outside-subnet", "link-local"]),
    "00-1A-2B-01-00-05": ("Unknown", 7, "h1", "10.77.1.1/24", []),
    "00-1A-2B-01-00-06": ("Bcast", 31, "h1", "10.77.1.1/24", ["unusable-address"]),
    "00-1A-2B-01-00-07": ("Host", 31, "h1", "10.77.1.1/24", ["duplicate-ip"]),
    "00-1A-2B-02-00-01": ("Seg2-A", 32, "h2", "10.77.2.1/24", []),
    "00-1A-2B-02-00-02": ("Far", 31, "h2", "10.77.2.1/24", ["outside-subnet"]),
    "00-1A-2B-02-00-03": ("=HYPERLINK(1)", 31, "h2", "10.77.2.1/24", []),
}
# A control character is shown as U+FFFD in TSV and CSV.
def shown(text):
    return "".join(R if ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F else c for c in text)

keys = ["format_version", "name", "ip", "mask", "gateway", "mac", "version", "model", "interface",
        "local_address", "warnings"]

with open(f"{work}/json.out", "rb") as f:
    raw = f.read()
raw.decode("utf-8")  # strict: not one byte that is not UTF-8
devices = json.loads(raw)
assert isinstance(devices, list) and len(devices) == len(expected), devices
for d in devices:
    assert list(d) == keys, list(d)
    assert d["format_version"] == 1, d
    name, model, interface, local, warnings = expected[d["mac"]]
    assert d["name"] == name, (d["name"], name)
    assert d["model"] == model and isinstance(d["model"], int), d
    assert (d["interface"], d["local_address"]) == (interface, local), d
    assert d["warnings"] == warnings, d

# The tab-separated list: the same rows in the same order (a control character in a name is
# shown there as U+FFFD, so that the row stays one line of six fields).
with open(f"{work}/tsv.out", encoding="utf-8") as f:
    lines = f.read().split("\n")
assert lines[-1] == "" and len(lines) - 1 == len(devices), lines
for line, d in zip(lines, devices):
    fields = line.split("\t")
    assert len(fields) == 6, fields
    assert fields == [shown(d["name"])] + [d[k] for k in keys[2:7]], (fields, d)
ips = [d["ip"] for d in devices]
order = sorted(ips, key=lambda ip: tuple(int(p) for p in ip.split(".")))
assert ips == order, ips

with open(f"{work}/csv.out", "rb") as f:
    raw = f.read()
raw.decode("utf-8")
assert raw.endswith(b"\r\n") and raw.count(b"\r\n") >= len(devices) + 1, raw
with open(f"{work}/csv.out", newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, strict=True))
assert rows[0] == ["Device Name", "IP Address", "Subnet Mask", "Gateway IP", "MAC", "Version",
                   "Interface", "Warnings"], rows[0]
assert len(rows) == len(devices) + 1, rows
# CSV is for people: a formula cell gets an apostrophe in front.
def cell(text):
    text = shown(text)
    return "'" + text if text[:1] in ("=", "+", "-", "@") else text

for row, d in zip(rows[1:], devices):
    assert row == [cell(d["name"])] + [d[k] for k in keys[2:7]] + [d["interface"], " ".join(d["warnings"])], (row, d)
assert "'=HYPERLINK(1)" in [row[0] for row in rows], rows
print("ok:", len(devices), "devices in json, csv and tsv")
PY

# The JSON matches the schema the package ships, with devices and without.
schemas="$(dirname "$0")/../../packaging/schemas"
for out in json none_json; do
  python3 "$(dirname "$0")/schema_check.py" "$schemas/scan.schema.json" "$work/$out.out" \
    >>"$work/check.log" 2>&1 || fail "$out.out does not match scan.schema.json (check.log)"
done

# The discovery that found nothing: an empty array, a header row.
scanned none_json
[[ $status -eq 0 ]] || fail "a scan without devices ended with status $status"
[[ $(cat "$work/none_json.out") == "[]" ]] || fail "a scan without devices printed other JSON"
scanned none_csv
[[ $status -eq 0 ]] || fail "a scan without devices ended with status $status"
printf 'Device Name,IP Address,Subnet Mask,Gateway IP,MAC,Version,Interface,Warnings\r\n' |
  cmp -s - "$work/none_csv.out" || fail "a scan without devices printed another CSV"

# Standard output that could not take the list: said in one line, status 74.
scanned full
[[ $status -eq 74 ]] || fail "a list that could not be written ended with status $status"
grep -q "^lanorix: the device list could not be written: No space left on device$" \
  "$work/full.err" || fail "no message for the list that could not be written"

# The port held by another program: the port message, status 1, nothing on standard output.
e2e_devsim "$NETNS_HOST" holder --bind 0.0.0.0 --port 4107 --count 1 --duration 120 --quiet
holder=$E2E_PID
scan taken 4107 --format json
scanned taken
e2e_stop "$holder"
[[ $status -eq 1 ]] || fail "a scan without its port ended with status $status"
[[ ! -s "$work/taken.out" ]] || fail "a scan without its port printed a list"
grep -qF "Socket port '4107' Open fail" "$work/taken.err" || fail "no port message on stderr"
echo "ok: json and csv read back, statuses 0, 1 and 74"
