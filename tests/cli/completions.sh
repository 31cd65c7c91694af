#!/usr/bin/env bash
# The shell completions that `lanorix completion SHELL` prints, driven in bash, zsh and fish
# without a terminal: subcommands, each one's options and no other, formats, interface names,
# files for a plan, shells for completion. An unknown shell is status 64.
# usage: completions.sh <lanorix binary>
set -u
lanorix=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
missing=()
[[ -r /usr/share/bash-completion/bash_completion ]] || missing+=(bash-completion)
command -v zsh >/dev/null || missing+=(zsh)
command -v fish >/dev/null || missing+=(fish)
if ((${#missing[@]})); then
  echo "skipped: needs ${missing[*]} (scripts/setup.sh --test installs them)"
  exit 77
fi

for shell in bash zsh fish; do
  "$lanorix" completion "$shell" >"$work/$shell" 2>"$work/$shell.err" ||
    fail "lanorix completion $shell: status $?"
done
"$lanorix" completion tcsh >/dev/null 2>"$work/tcsh.err"
status=$?
((status == 64)) || fail "an unknown shell: status $status, not 64"

mkdir "$work/files"
touch "$work/files/plan.csv" "$work/files/base.json"
interface=$(ls /sys/class/net | head -1)

# Each case: the words typed (the last one being completed), then what must and must not be
# offered ("!word").
cases=(
  "sc|scan"
  "|scan set-ip apply watch diff completion !--format"
  "scan --|--format --retries --interface --broadcast --help !--ip !--interval !--dry-run"
  "scan --format |tsv csv json"
  "--local-port 4001 scan --in|--interface"
  "set-ip 10.0.0.5 --|--ip --mask --gateway --dry-run --password-file !--interface !--range"
  "watch --|--interval --gone-after --format !--dry-run"
  "completion |bash zsh fish"
  "scan --interface |$interface"
  "apply pl|plan.csv"
  "--profile ba|base.json"
)

# bash: the function the script registers, called as readline would.
bash_offers() { # words...
  (
    cd "$work/files" || exit 1
    bash --norc --noprofile -c '
      source /usr/share/bash-completion/bash_completion
      source "$1"
      shift
      COMP_WORDS=(lanorix "$@")
      COMP_CWORD=$#
      COMP_LINE="lanorix $*"
      COMP_POINT=${#COMP_LINE}
      _lanorix
      printf "%s\n" "${COMPREPLY[@]}"' bash "$work/bash" "$@"
  )
}

# zsh: the completion function with the completion system's builtins stood in for, so that
# what it would add is printed.
zsh_offers() { # words...
  (
    cd "$work/files" || exit 1
    zsh -f -c '
      compadd() { while [[ $# -gt 0 && $1 != -- ]]; do shift; done; shift; print -l -- "$@"; }
      _files() { print -l -- *(N); }
      _net_interfaces() { print -l -- $(ls /sys/class/net); }
      compdef() { :; }
      source "$1"
      shift
      words=(lanorix "$@")
      CURRENT=${#words}
      _lanorix' zsh "$work/zsh" "$@"
  )
}

# fish: its own completion engine on the command line.
fish_offers() { # words...
  (
    cd "$work/files" || exit 1
    fish --no-config -c 'source $argv[1]; complete -C"lanorix $argv[2]"' "$work/fish" "$*" |
      cut -f1
  )
}

for shell in bash zsh fish; do
  for c in "${cases[@]}"; do
    typed=${c%%|*}
    read -r -a want <<<"${c#*|}"
    read -r -a words <<<"$typed"
    [[ $typed == *" " || -z $typed ]] && words+=("")
    offered=$("${shell}_offers" "${words[@]}" 2>"$work/err") || true
    for w in "${want[@]}"; do
      if [[ $w == !* ]]; then
        grep -qxF -- "${w#!}" <<<"$offered" && fail "$shell: '$typed' offers ${w#!}"
      else
        grep -qxF -- "$w" <<<"$offered" || fail "$shell: '$typed' does not offer $w (offered: $(tr '\n' ' ' <<<"$offered"))"
      fi
    done
  done
done
((failed == 0)) && echo "ok: bash, zsh and fish complete ${#cases[@]} cases each"
exit $failed
