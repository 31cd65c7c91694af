#!/usr/bin/env bash
# The command line's inputs, end to end in private network namespaces: every input is checked
# and the password read before the first datagram. End of input before a line is no password
# (64, nothing sent, not even a discovery request), an empty line is the empty password; a
# command log or an undo plan that cannot be written sends nothing (74); the prompt on a
# terminal comes before the discovery and does not echo. An undo file never replaces a file.
# LANORIX_PASSWORD is gone from the environment while the run goes on.
# usage: test_cli_inputs.sh <lanorix binary> <devsim binary>
set -u
lanorix=$1
devsim=$2
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_require_root
e2e_init
e2e_netns_setup inp

cat >"$work/seg1.devices" <<'EOF'
Open-1 | 31 | 10.77.1.20 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-30-00-01 | 1.20 |
Shut-1 | 31 | 10.77.1.21 | 255.255.255.0 | 10.77.1.1 | 00-1A-2B-30-00-02 | 1.20 | pw-21
EOF
e2e_devsim "$NETNS_DEV1" devsim1 --file "$work/seg1.devices" --log "$work/seg1.log" \
  --duration 600 --quiet

state="$work/state"
mkdir -p "$state"
# Datagrams segment 1 heard from this program (discovery requests included).
heard() { wc -l <"$work/seg1.log"; }
# run NAME [lanorix args...]: in the host namespace, stdout and stderr to $work/NAME.*; the
# status in $status. Input from $input when set.
run() {
  local name=$1
  shift
  timeout 120 ip netns exec "$NETNS_HOST" env XDG_STATE_HOME="${run_state:-$state}" \
    "$lanorix" "$@" <"${input:-/dev/null}" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
}
# expect_nothing_sent NAME STATUS WORDS: the run ended with STATUS, said WORDS, and the
# segment heard nothing at all.
expect_nothing_sent() {
  ((status == $2)) || fail "$1: status $status, not $2"
  grep -q -- "$3" "$work/$1.err" || fail "$1: does not say '$3': $(cat "$work/$1.err")"
  grep -q 'nothing was sent' "$work/$1.err" || fail "$1: does not say nothing was sent"
  [[ $(heard) -eq $before ]] || fail "$1: the segment heard $(($(heard) - before)) datagrams"
}

# 1. End of input before a line: no password, from standard input and from an empty file.
: >"$work/empty.txt"
before=$(heard)
input=/dev/null run eof set-ip 00-1A-2B-30-00-01 --ip 10.77.1.30 --password-stdin
expect_nothing_sent eof 64 'standard input ended before a line'
run emptyfile reset 00-1A-2B-30-00-01 --password-file "$work/empty.txt"
expect_nothing_sent emptyfile 64 'ended before a line'
printf 'mac,ip\n00-1A-2B-30-00-01,10.77.1.30\n' >"$work/plan.csv"
input=/dev/null run eofplan apply "$work/plan.csv" --password-stdin
expect_nothing_sent eofplan 64 'ended before a line'

# 2. What cannot be written is known before the discovery: the command log, the undo plan.
printf '\n' >"$work/nl.txt"
: >"$work/a-file"
input="$work/nl.txt" run_state="$work/a-file" run nolog set-ip 00-1A-2B-30-00-01 \
  --ip 10.77.1.30 --password-stdin --undo-file "$work/undo0.csv"
expect_nothing_sent nolog 74 'the command log'
input="$work/nl.txt" run noundo apply "$work/plan.csv" --password-stdin \
  --undo-file "$work/no-such-folder/undo.csv"
expect_nothing_sent noundo 74 'the undo plan cannot be written'
# A bad password source too.
run nopwfile set-ip 00-1A-2B-30-00-01 --ip 10.77.1.30 --password-file "$work/none.txt"
expect_nothing_sent nopwfile 1 'none.txt cannot be read'

# 3. An empty line is the empty password: the open device takes it.
input="$work/nl.txt" run emptyline set-ip 00-1A-2B-30-00-01 --ip 10.77.1.30 --password-stdin \
  --undo-file "$work/undo1.csv"
((status == 0)) || fail "empty line: status $status"
grep -q $'\tverified\t' "$work/emptyline.out" || fail "empty line: not verified"

# 4. The undo plan never replaces a file: not the plan itself, not the undo plan of a run
#    before (the way back); a run that needs none leaves no file of its name behind.
cp "$work/plan.csv" "$work/plan.keep"
cp "$work/undo1.csv" "$work/undo1.keep"
before=$(heard)
input="$work/nl.txt" run overplan apply "$work/plan.csv" --password-stdin \
  --undo-file "$work/plan.csv"
expect_nothing_sent overplan 74 'it exists, and an undo plan never replaces a file'
input="$work/nl.txt" run overundo set-ip 00-1A-2B-30-00-01 --ip 10.77.1.32 --password-stdin \
  --undo-file "$work/undo1.csv"
expect_nothing_sent overundo 74 'it exists'
cmp -s "$work/plan.csv" "$work/plan.keep" || fail "the plan was replaced"
cmp -s "$work/undo1.csv" "$work/undo1.keep" || fail "the undo plan of the run before was replaced"
input="$work/nl.txt" run unchanged set-ip 00-1A-2B-30-00-01 --ip 10.77.1.30 --password-stdin
((status == 0)) || fail "unchanged: status $status"
compgen -G "$state/lanorix/undo-*" >/dev/null && fail "unchanged: an undo file was left: \
$(ls "$state/lanorix")"

# 5. The prompt on a terminal: before any datagram, and what is typed is not echoed.
before=$(heard)
cat >"$work/prompt.py" <<'EOF'
import os, pty, sys, time
# prompt.py LOG HEARD-BEFORE TYPED COMMAND...: TYPED is what is typed at the prompt ("EOF":
# Ctrl+D on an empty line).
argv, log, before, typed = sys.argv[4:], sys.argv[1], int(sys.argv[2]), sys.argv[3]
pid, fd = pty.fork()
if pid == 0:
    os.execvp(argv[0], argv)
seen = b""
deadline = time.time() + 30
while b"Device password: " not in seen and time.time() < deadline:
    seen += os.read(fd, 1024)
if b"Device password: " not in seen:
    sys.exit("no prompt: %r" % seen)
with open(log) as f:
    if sum(1 for _ in f) != before:
        sys.exit("a datagram went out before the prompt")
os.write(fd, b"\x04" if typed == "EOF" else typed.encode() + b"\n")
rest = b""
while True:
    try:
        chunk = os.read(fd, 1024)
    except OSError:
        break
    if not chunk:
        break
    rest += chunk
_, wstatus = os.waitpid(pid, 0)
if typed != "EOF" and typed.encode() in seen + rest:
    sys.exit("the password was echoed")
sys.stdout.write((seen + rest).decode(errors="replace"))
sys.exit(os.waitstatus_to_exitcode(wstatus))
EOF
# Ctrl+D at the prompt is no password: nothing is sent.
timeout 120 ip netns exec "$NETNS_HOST" env XDG_STATE_HOME="$state" python3 "$work/prompt.py" \
  "$work/seg1.log" "$before" EOF "$lanorix" set-ip 00-1A-2B-30-00-02 --ip 10.77.1.31 \
  --undo-file "$work/undo2.csv" >"$work/ctrl-d.out" 2>&1
status=$?
((status == 64)) || fail "Ctrl+D: status $status, not 64"
[[ $(heard) -eq $before ]] || fail "Ctrl+D: something was sent"
timeout 120 ip netns exec "$NETNS_HOST" env XDG_STATE_HOME="$state" python3 "$work/prompt.py" \
  "$work/seg1.log" "$before" pw-21 "$lanorix" set-ip 00-1A-2B-30-00-02 --ip 10.77.1.31 \
  --undo-file "$work/undo2.csv" >"$work/prompt.out" 2>&1
status=$?
((status == 0)) || fail "prompt: status $status"
grep -q 'verified' "$work/prompt.out" || fail "prompt: not verified"

# 6. LANORIX_PASSWORD is out of the environment while the run goes on (/proc/PID/environ).
before=$(heard)
ip netns exec "$NETNS_HOST" env XDG_STATE_HOME="$state" LANORIX_PASSWORD=pw-21 "$lanorix" \
  set-ip 00-1A-2B-30-00-02 --ip 10.77.1.33 --undo-file "$work/undo3.csv" </dev/null \
  >"$work/variable.out" 2>"$work/variable.err" &
pid=$!
e2e_track "$pid"
heard_since() { (($(heard) > $1)); }
e2e_await 30 heard_since "$before" || fail "variable: no discovery"
tr '\0' '\n' <"/proc/$pid/environ" >"$work/environ.txt"
grep -q 'pw-21' "$work/environ.txt" && fail "variable: the password is in /proc/PID/environ"
grep -q 'XDG_STATE_HOME' "$work/environ.txt" || fail "variable: the environment was not read"
wait "$pid"
status=$?
((status == 0)) || fail "variable: status $status"

echo "PASS: no password, no log and no undo place send nothing; the prompt comes first"
