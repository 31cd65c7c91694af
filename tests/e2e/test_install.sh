#!/usr/bin/env bash
# Install and package: a Release tree of the program alone is built, installed into a
# staging directory and packaged as two .debs (lanorix, the window, depending on lanorix-cli,
# the command line); the desktop entry, the metainfo, the man page and
# the package pass their validators, nothing for testing is installed, and the title, the
# metainfo, the man page and the package carry the same version. Needs no root.
# usage: test_install.sh [<lanorix binary> <devsim binary>]   (both unused: it builds its own)
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)

missing=()
for tool in cmake cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian \
  groff gzip readelf; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "skipped: missing tools: ${missing[*]} (scripts/setup.sh --test installs them)"
  exit 77
fi

# Inside the source tree's build folder, so that ccache (with the source as its base) finds
# the objects of an earlier run whatever this run's directory is called.
mkdir -p "$root/build" 2>/dev/null
# shellcheck source=lib.sh
source "$root/tests/e2e/lib.sh"
e2e_init "$root/build"
started=$SECONDS

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
build="$work/build"
cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DLANORIX_TESTS=OFF >"$work/configure.log" 2>&1 || fail "configure"
cmake --build "$build" -j"$(nproc)" >"$work/build.log" 2>&1 || fail "build"
built=$SECONDS

# --- cmake --install ----------------------------------------------------------------------
dest="$work/dest"
DESTDIR="$dest" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  fail "cmake --install"
app=org.lanorix.Lanorix
# What each package holds: lanorix-cli the command line, lanorix the window.
expected_cli=(
  usr/bin/lanorix-cli
  usr/share/man/man1/lanorix-cli.1.gz
  usr/share/doc/lanorix-cli/copyright
  usr/share/doc/lanorix-cli/changelog.gz
  usr/lib/sysctl.d/30-lanorix.conf
  "usr/lib/systemd/system/lanorix-agent@.service"
  usr/share/doc/lanorix-cli/examples/agent.conf.example
  usr/share/lanorix/schemas/command-log.schema.json
  usr/share/lanorix/schemas/outcome.schema.json
  usr/share/lanorix/schemas/scan.schema.json
  usr/share/lanorix/schemas/watch-event.schema.json
  usr/share/bash-completion/completions/lanorix
  usr/share/zsh/vendor-completions/_lanorix
  usr/share/fish/vendor_completions.d/lanorix.fish
)
expected_window=(
  usr/bin/lanorix
  usr/share/man/man1/lanorix.1.gz
  "usr/share/applications/$app.desktop"
  "usr/share/metainfo/$app.metainfo.xml"
  usr/share/doc/lanorix/copyright
  usr/share/doc/lanorix/changelog.gz
  usr/share/lanorix/translations/lanorix_de.qm
  usr/share/lanorix/translations/lanorix_zh_TW.qm
)
for size in 16 22 24 32 48 64 128 256; do
  expected_window+=("usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
expected=("${expected_cli[@]}" "${expected_window[@]}")
(cd "$dest" && find . -type f -printf '%P\n' | sort) >"$work/installed.txt"
printf '%s\n' "${expected[@]}" | sort >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/installed.txt" >"$work/files.log" ||
  fail "installed files differ from the expected list"
# Nothing for testing: no simulator, probes, drivers, libraries or headers.
if grep -E 'devsim|probe|driver|_tests|\.a$|\.h$|\.so' "$work/installed.txt"; then
  fail "something for testing was installed"
fi
[[ -x "$dest/usr/bin/lanorix" ]] || fail "bin/lanorix is not executable"
[[ -x "$dest/usr/bin/lanorix-cli" ]] || fail "bin/lanorix-cli is not executable"
# A PNG's width and height: big-endian 32-bit numbers at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for size in 16 22 24 32 48 64 128 256; do
  [[ $(png_size "$dest/usr/share/icons/hicolor/${size}x${size}/apps/$app.png") == "${size}x${size}" ]] ||
    fail "the ${size}px icon is not ${size}x${size}"
done

# The installed program starts without a display for --help, and its demo says plainly that
# the simulator is not next to it (ports off the defaults, though it never gets to send).
"$dest/usr/bin/lanorix" --help >"$work/help.log" 2>&1 || fail "installed lanorix --help"
QT_QPA_PLATFORM=offscreen timeout 30 "$dest/usr/bin/lanorix" --demo --scan \
  --local-port $((20000 + RANDOM % 20000)) --device-port $((40001 + RANDOM % 20000)) \
  >"$work/demo.log" 2>&1 && fail "an installed --demo claimed success"
grep -q "needs the simulator next to the program" "$work/demo.log" ||
  fail "an installed --demo did not say why it cannot run"

# --- validators ---------------------------------------------------------------------------
desktop="$dest/usr/share/applications/$app.desktop"
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || fail "desktop-file-validate"
[[ ! -s "$work/desktop.log" ]] || fail "desktop-file-validate had remarks"
grep -qx "Icon=$app" "$desktop" || fail "the desktop entry does not name the icon $app"
grep -qx "Exec=lanorix" "$desktop" || fail "the desktop entry does not start lanorix"
metainfo="$dest/usr/share/metainfo/$app.metainfo.xml"
appstreamcli validate --no-net --strict "$metainfo" >"$work/metainfo.log" 2>&1 ||
  fail "appstreamcli validate"
grep -q "<screenshot " "$metainfo" || fail "the metainfo has no screenshot"
man_page="$dest/usr/share/man/man1/lanorix.1.gz"
gzip -dc "$man_page" | groff -man -Tutf8 -ww -z >"$work/man.log" 2>&1 || fail "groff"
[[ ! -s "$work/man.log" ]] || fail "groff warns about the man page"
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$man_page" >"$work/man.txt" 2>"$work/man.log" || fail "man -l"
  grep -q -- "--scan" "$work/man.txt" || fail "man -l shows no options"
fi
gzip -dc "$man_page" >"$work/lanorix.1"
cmake -DPROGRAM="$dest/usr/bin/lanorix" -DPAGE="$work/lanorix.1" \
  -P "$root/cmake/CheckManPage.cmake" >"$work/options.log" 2>&1 ||
  fail "the man page and --help name different options"

# --- cpack -G DEB, lintian ------------------------------------------------------------------
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || fail "cpack -G DEB"
debs=("$build"/lanorix_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single lanorix .deb"
deb=${debs[0]}
cli_debs=("$build"/lanorix-cli_*.deb)
[[ ${#cli_debs[@]} -eq 1 && -f ${cli_debs[0]} ]] || fail "cpack made no single lanorix-cli .deb"
cli_deb=${cli_debs[0]}
packaged() {
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort
}
packaged "$deb" >"$work/packaged.txt"
printf '%s\n' "${expected_window[@]}" | sort >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/packaged.txt" >"$work/files.log" ||
  fail "the lanorix package holds other files than its part of the install"
packaged "$cli_deb" >"$work/packaged.txt"
printf '%s\n' "${expected_cli[@]}" | sort >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/packaged.txt" >"$work/files.log" ||
  fail "the lanorix-cli package holds other files than its part of the install"
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" ||
  fail "the package's library dependencies were not computed"
dpkg-deb -f "$deb" Depends | grep -q "lanorix-cli (= " ||
  fail "lanorix does not depend on lanorix-cli"
dpkg-deb -f "$cli_deb" Depends | grep -q "libmosquitto1" ||
  fail "lanorix-cli's library dependencies were not computed"
dpkg-deb -f "$cli_deb" Depends | grep -qi "qt6" && fail "lanorix-cli depends on Qt"
dpkg-deb -f "$deb" Recommends | grep -qw "qt6-wayland" ||
  fail "the package does not recommend Qt's Wayland platform (qt6-wayland)"
dpkg-deb -f "$deb" Depends | grep -qw "fonts-wqy-microhei" ||
  fail "the package does not depend on a font for the Traditional Chinese window"
mkdir "$work/unpacked" && dpkg-deb -x "$deb" "$work/unpacked" && dpkg-deb -x "$cli_deb" "$work/unpacked" ||
  fail "dpkg-deb -x"
# The receive-buffer ceiling: one setting, applied on install by the package's postinst.
grep -qx 'net.core.rmem_max = 8388608' "$work/unpacked/usr/lib/sysctl.d/30-lanorix.conf" ||
  fail "the sysctl file does not set net.core.rmem_max = 8388608"
mkdir "$work/control" && dpkg-deb -e "$cli_deb" "$work/control" || fail "dpkg-deb -e"
[[ -x $work/control/postinst ]] || fail "the package has no executable postinst"
sh -n "$work/control/postinst" || fail "the postinst is not a valid shell script"
grep -q 'sysctl -q -p "/usr/lib/sysctl.d/$conf"' "$work/control/postinst" ||
  fail "the postinst does not apply the sysctl file"
for program in lanorix lanorix-cli; do
  readelf -S "$work/unpacked/usr/bin/$program" | grep -q "\.symtab" &&
    fail "the packaged $program is not stripped"
done
lintian --fail-on error --tag-display-limit 0 "$cli_deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian reports errors (lanorix-cli)"
cat "$work/lintian.log"
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian reports errors"
cat "$work/lintian.log"

# --- one version everywhere -------------------------------------------------------------------
project=$(sed -n 's/^project(Lanorix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
# The title and the About box are built from this header (VersionTextsTest reads their texts);
# the optimiser may store short texts as immediates, so the binary is no place to look for them.
generated=$(sed -n 's/^#define LANORIX_VERSION "\(.*\)"$/\1/p' "$build/generated/LanorixVersion.h")
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo")
manual=$(gzip -dc "$man_page" | sed -n 's/^\.TH .* "Lanorix \([^"]*\)".*/\1/p')
package=$(dpkg-deb -f "$deb" Version)
cli_package=$(dpkg-deb -f "$cli_deb" Version)
changelog=$(gzip -dc "$dest/usr/share/doc/lanorix/changelog.gz" | sed -n '1s/^lanorix (\(.*\)).*/\1/p')
echo "versions: cmake $project, title and About box $generated, metainfo $release," \
  "man page $manual, package $package, changelog $changelog"
[[ -n "$project" ]] || fail "no version in project()"
for v in "$generated" "$release" "$manual" "$package" "$cli_package" "$changelog"; do
  [[ "$v" == "$project" ]] || fail "a version reads '$v', not the project's $project"
done

echo "ok: installed, validated and packaged in $((SECONDS - started)) s" \
  "(build $((built - started)) s)"
