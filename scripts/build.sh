#!/usr/bin/env bash
# Configures and builds one flavour: build.sh <dir> [cmake options...]
# With ccache on PATH the compiles go through it, with paths taken relative to the source, so
# that another clone of the project reuses the objects; without it no launcher is set, so a
# build directory does not break when ccache goes away.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=
if command -v ccache >/dev/null; then
  launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
cmake -S "$root" -B "$dir" -G Ninja "$launcher" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
