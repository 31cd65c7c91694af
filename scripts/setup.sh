#!/usr/bin/env bash
# Installs what Debian 12 needs to build and run the program (setup.sh), or also to test,
# benchmark, package and validate it (setup.sh --test). Safe to run again: it only asks apt for
# packages that are missing, and updates the package lists first then.
set -euo pipefail

packages=(
  build-essential cmake g++ ninja-build
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  fonts-dejavu-core fonts-wqy-microhei
  libmosquitto-dev libmicrohttpd-dev nlohmann-json3-dev
)
if [[ ${1:-} == --test ]]; then
  packages+=(
    clang clang-format libgtest-dev googletest libbenchmark-dev
    xvfb xauth x11-apps imagemagick poppler-utils xdotool
    dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
    weston qt6-wayland openbox
    iproute2 procps
    mosquitto mosquitto-clients
    desktop-file-utils appstream lintian dpkg-dev man-db groff-base
    python3-jsonschema bash-completion zsh fish
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
