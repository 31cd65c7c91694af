#!/usr/bin/env bash
# Every change reaches only the chosen device and is confirmed, end to end: the window's own
# commands (run by the command driver, which answers the dialogs) against simulated devices in
# private network namespaces.
#   - Two chosen devices, a reply sorted in above them while the first password prompt is open:
#     each device gets exactly its own datagram, byte for byte, and both restarts are confirmed.
#   - Modify MAC on a device that shares its IP address is refused before any dialog, with
#     nothing on the wire; an address with a blank field is refused in the dialog.
#   - Three changed values ask one password and send three datagrams with it; the re-scan
#     confirms "1 of 1". A wrong password gives "0 of 1" and the message box names the device.
#   - The command log has a line for each datagram and outcome, and no password.
# usage: test_command_confirm.sh <lanorix binary> <devsim binary>
set -u
devsim=$2
driver="$(dirname "$devsim")/lanorix_command_driver"
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
e2e_init
[[ -x "$driver" ]] || fail "$driver is missing"

e2e_netns_setup cnf

cat >"$work/seg1.devices" <<'DEV'
# name | model | ip | mask | gateway | mac | version | password
Conf-A | 31 | 10.77.1.10 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-0A | 1.20 | pwa
Conf-B | 32 | 10.77.1.11 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-0B | 2.05 | pwb
Addr-C | 31 | 10.77.1.20 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-00-0C | 1.20 | pwc
Twin-1 | 31 | 10.77.1.60 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-60-01 | 1.20 | tw
Twin-2 | 31 | 10.77.1.60 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-01-60-02 | 1.20 | tw
DEV
# Answers only once it runs, after the first listing: its reply sorts in above the others.
cat >"$work/seg2.devices" <<'DEV'
Late | 31 | 10.77.0.9 | 255.255.255.0 | 10.77.0.1 | 00-1A-2B-02-00-09 | 1.20 | late
DEV

e2e_devsim "$NETNS_DEV1" devsim1 --file "$work/seg1.devices" --log "$work/seg1.log" \
  --duration 600 --quiet

state="$work/state"
export XDG_STATE_HOME=$state

hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n' | tr 'a-f' 'A-F'; }
zeros() { printf '0%.0s' $(seq 1 $((2 * $1))); }
# A 52-byte datagram: command byte, ip, mask, mac, gateway (hex), password (text).
datagram() {
  local pw
  pw=$(hex "$5")
  printf '514B5A%s%s%s%s%s%s%s%s%s' "$1" "$2" "$3" "$4" "$(zeros 17)" "${6:-00000000}" \
    "$(zeros 3)" "$pw" "$(zeros $((10 - ${#pw} / 2)))"
}
request="514B5A39$(zeros 48)"
# The command datagrams segment 1 heard, in order (hex), from the host's port 4000.
commands_heard() { awk -v r="$request" '$2 == "10.77.1.1:4000" && $4 != r { print $4 }' "$work/seg1.log"; }
# Runs the driver in the host namespace; its output goes to $work/$1.out.
drive() {
  local name=$1
  shift
  timeout 90 ip netns exec "$NETNS_HOST" "$driver" --in-test-namespace "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || fail "$name: the driver failed"
}
expect_line() { grep -qxF -- "$2" "$work/$1.out" || fail "$1: no line \"$2\""; }
# The message pane goes on to name the devices.
expect_start() {
  awk -v p="$2" 'index($0, p) == 1 { found = 1 } END { exit !found }' "$work/$1.out" ||
    fail "$1: no line starting \"$2\""
}

# 1. Soft Reset of two chosen devices; while the first password prompt is open the devices
# are asked again and the late one's reply is sorted in above them.
rm -f "$work/go"
timeout 90 ip netns exec "$NETNS_HOST" "$driver" --in-test-namespace --command soft-reset \
  --target 10.77.1.10 --target 10.77.1.11 --password pwa --password pwb --insert-above \
  --go-file "$work/go" --confirm --after 30000 >"$work/reset.out" 2>"$work/reset.err" &
reset=$!
e2e_track "$reset"
e2e_await 20 grep -q '^listed [0-9]* Conf-B ' "$work/reset.out" || fail "reset: nothing listed"
grep -q '^listed [0-9]* Late ' "$work/reset.out" && fail "reset: the late device answered early"
e2e_devsim "$NETNS_DEV2" devsim2 --file "$work/seg2.devices" --log "$work/seg2.log" \
  --duration 600 --quiet
touch "$work/go"
wait "$reset" || fail "reset: the driver failed"
expect_line reset "inserted 0 Late 10.77.0.9"
mapfile -t heard < <(commands_heard)
[[ ${#heard[@]} -eq 2 ]] || fail "reset: segment 1 heard ${#heard[@]} commands, expected 2"
[[ ${heard[0]} == "$(datagram 3D 00000000 00000000 001A2B01000A pwa)" ]] ||
  fail "reset: the first datagram is not Conf-A's: ${heard[0]}"
[[ ${heard[1]} == "$(datagram 3D 00000000 00000000 001A2B01000B pwb)" ]] ||
  fail "reset: the second datagram is not Conf-B's: ${heard[1]}"
awk -v r="$request" '$4 != r' "$work/seg2.log" | grep -q . && fail "reset: the late device got a command"
expect_line reset "device 1 Conf-A 10.77.1.10, 00-1A-2B-01-00-0A"
expect_line reset "device 2 Conf-B 10.77.1.11, 00-1A-2B-01-00-0B"
expect_start reset "pane Changes confirmed: 2 of 2 devices."

# 2. Modify MAC on a device whose IP address another shows: refused before any dialog.
drive shared --command modify-mac --target 10.77.1.60 --new-mac 00-1A-2B-01-60-99 --refused \
  --after 0
expect_line shared "prompts 1"
grep -q '^message Twin-[12] (10.77.1.60, 00-1A-2B-01-60-0[12]) cannot be told apart from Twin-[12] .*Give one of them another IP address first\.$' \
  "$work/shared.out" || fail "shared: not the refusal expected"
[[ $(commands_heard | wc -l) -eq 2 ]] || fail "shared: something went on the wire"

# 3. The address with its last field blank: refused in the dialog, nothing sent.
drive incomplete --command modify-ip --target 10.77.1.20 --ip-text 10.77.1. --after 0
expect_line incomplete "prompts 2"
expect_line incomplete "message The IP address is not complete: fill in all four fields."
[[ $(commands_heard | wc -l) -eq 2 ]] || fail "incomplete: something went on the wire"

# 4. Address, mask and gateway changed: one password prompt, three datagrams with it, and the
# re-scan confirms the change.
drive three --command modify-ip --target 10.77.1.20 --new-ip 10.77.1.21 --new-mask 255.255.0.0 \
  --new-gateway 10.77.1.2 --password pwc --confirm --after 30000
expect_line three "prompts 2"
mapfile -t heard < <(commands_heard)
[[ ${#heard[@]} -eq 5 ]] || fail "three: segment 1 heard $((${#heard[@]} - 2)) datagrams, expected 3"
for i in 0 1 2; do
  byte=$(echo 3A 3B 3E | cut -d' ' -f$((i + 1)))
  [[ ${heard[$((2 + i))]} == "$(datagram "$byte" 0A4D0115 FFFF0000 001A2B01000C pwc 0A4D0102)" ]] ||
    fail "three: datagram $((i + 1)) is ${heard[$((2 + i))]}"
done
expect_start three "pane Changes confirmed: 1 of 1 devices."
grep -q '^rescan [0-9]* Addr-C 10.77.1.21 255.255.0.0 10.77.1.2 ' "$work/three.out" ||
  fail "three: the re-scan does not list the new settings"

# 5. A wrong password: the device keeps its address, and the window says so.
drive wrong --command modify-ip --target 10.77.1.21 --new-ip 10.77.1.22 --password nope \
  --confirm --unconfirmed --after 30000
[[ $(commands_heard | wc -l) -eq 6 ]] || fail "wrong: the datagram did not go"
expect_start wrong "pane Changes confirmed: 0 of 1 devices."
grep -qF "message Changes confirmed: 0 of 1 devices. After the new search these do not show their change:" \
  "$work/wrong.out" || fail "wrong: no message box"
grep -qF "Addr-C (10.77.1.21, 00-1A-2B-01-00-0C): asked for IP address 10.77.1.22, subnet mask 255.255.0.0, gateway 10.77.1.2; it shows IP address 10.77.1.21, subnet mask 255.255.0.0, gateway 10.77.1.2." \
  "$work/wrong.out" || fail "wrong: the box does not name the device and what it shows"

# 6. The command log: one line per datagram and per outcome, private, without any password.
log="$state/lanorix/commands.jsonl"
[[ -f $log ]] || fail "no command log at $log"
[[ $(stat -c %a "$log") == 600 ]] || fail "the command log is not private: $(stat -c %a "$log")"
[[ $(grep -c '"event":"sent"' "$log") -eq 6 ]] || fail "log: $(grep -c '"event":"sent"' "$log") sent lines, expected 6"
[[ $(grep -c '"event":"checked"' "$log") -eq 4 ]] || fail "log: $(grep -c '"event":"checked"' "$log") checked lines, expected 4"
grep -q '"interface":"h1","command":"set-gateway","target":{"name":"Addr-C","mac":"00-1A-2B-01-00-0C","ip":"10.77.1.20"}' \
  "$log" || fail "log: no set-gateway line for Addr-C out of h1"
grep -q '"command":"set-ip".*"result":"not-confirmed"' "$log" || fail "log: the wrong password's outcome is missing"
for pw in pwa pwb pwc nope; do
  grep -q -- "$pw" "$log" && fail "log: the password $pw is in it"
done

echo "ok: chosen devices only (a reply sorted in above redirects nothing), shared address and blank field refused with nothing sent, one password for three values, changes confirmed 2 of 2, 1 of 1 and 0 of 1 with the device named, the log without passwords"
