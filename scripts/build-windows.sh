#!/usr/bin/env bash
# Cross-compiles Kelové for 64-bit Windows and packs dist/kelove-windows-x64.zip: kelove.exe
# (SDL2 and its libraries linked in, so no DLLs), data/, gfx/, SFX/, the licences of all
# that is shipped and a README in Czech.
#
# SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and FreeType are built from Debian's source
# packages of the versions the Linux build uses (scripts/windows-libs.sh), ENet from the
# copy that Debian's source package of LÖVE carries unmodified (Debian's own ENet source
# package cannot be had here; ENet 1.3.x keeps one wire protocol, so that copy speaks to the
# Linux build's). All of them are kept in
# ${XDG_CACHE_HOME:-~/.cache}/kelove/mingw-<key>/, the key covering those versions, the
# compiler and the build recipe; a second run only builds the game.
# Needs what scripts/setup.sh installs; KELOVE_JOBS (default 2) parallel compiler runs.
# `build-windows.sh --cache-dir` prints the folder of the libraries and does nothing else;
# `build-windows.sh --libraries` builds them (or finds them built) and stops there.
#
# When apt knows no source packages, deb-src entries for the machine's Debian archives are
# added as /etc/apt/sources.list.d/kelove-deb-src.sources (and .list), once.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
source scripts/lib/steps.sh
source scripts/lib/deb-src-lists.sh
jobs="${KELOVE_JOBS:-2}"
triple=x86_64-w64-mingw32
started=$SECONDS

step "checking the tools"
for tool in "$triple-g++-posix" "$triple-strip" cmake zip apt-get dpkg-source; do
    command -v "$tool" >/dev/null || die "$tool is missing; run scripts/setup.sh"
done

# --- Which Debian source packages, at which versions --------------------------------------
# source package and the -dev package of the Linux build it is held against
libs=(libsdl2:libsdl2-dev libsdl2-image:libsdl2-image-dev libsdl2-mixer:libsdl2-mixer-dev
      libsdl2-ttf:libsdl2-ttf-dev freetype:libfreetype-dev)

wanted_version() {  # the version installed for the Linux build, else the one apt would take
    local v
    v="$(dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true)"
    [[ -n "$v" ]] || v="$(apt-cache policy "$1" | awk '/Candidate:/{print $2}')"
    [[ -n "$v" && "$v" != "(none)" ]] || die "no version of $1 known to apt; run scripts/setup.sh"
    echo "$v"
}

step "finding the versions of the libraries" "run scripts/setup.sh, then this again"
# The source package that carries ENet, and the folder of it that is taken (nothing else).
enet_carrier=love
enet_folder=src/libraries/enet/libenet
key_text="$(
    for pair in "${libs[@]}"; do echo "${pair%%:*} $(wanted_version "${pair##*:}")"; done
    echo "$enet_carrier $(wanted_version "$enet_carrier")"
    "$triple-g++-posix" -dumpfullversion
    dpkg-query -W -f='${Version}\n' mingw-w64-x86-64-dev 2>/dev/null || true
    cat scripts/windows-libs.sh cmake/mingw-w64-x86_64.cmake
)"
key="$(sha256sum <<<"$key_text" | cut -c1-16)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/kelove/mingw-$key"
prefix="$cache/prefix"
step "reading the options"
case "${1:-}" in
    --cache-dir) echo "$cache"; exit 0 ;;
    --libraries | "") ;;
    *) die "unknown option $1 (usage: build-windows.sh [--cache-dir | --libraries])" ;;
esac

as_root() { if [[ "$(id -u)" == 0 ]]; then "$@"; else sudo "$@"; fi; }

# Whether apt knows the source packages (the whole answer is read: grep -q would stop early
# and break the pipe).
apt_has_sources() { [[ "$(apt-cache showsrc libsdl2 2>/dev/null)" == *"Package: "* ]]; }

# deb-src entries for the machine's own Debian archives, added once, in files named
# kelove-deb-src.* so that they can be recognised and removed.
ensure_deb_src() {
    step "adding deb-src entries to apt's sources" \
         "add a deb-src entry for your Debian mirror by hand (man sources.list), then run this again"
    apt_has_sources && return 0
    local etc lists written
    eval "$(apt-config shell etc Dir::Etc/d lists Dir::State::lists/d)"
    [[ -r /etc/os-release ]] && . /etc/os-release
    [[ -n "${VERSION_CODENAME:-}" ]] || die "/etc/os-release names no release; add a deb-src entry for your Debian mirror by hand"
    written="$(deb_src_lists "$etc" "$lists" "$VERSION_CODENAME")"
    [[ -n "$written" ]] ||
        die "no Debian archive of $VERSION_CODENAME found in apt's sources to add deb-src for; run apt-get update, or add a deb-src entry for your Debian mirror by hand"
    echo "-- apt had no source packages; deb-src entries added: $(echo $written)"
    step "apt-get update with the added deb-src entries" \
         "see apt's message above; the entries added are in $(echo $written)"
    as_root apt-get update -qq
    apt_has_sources || die "apt knows no source packages even after adding $(echo $written)"
}

# Fetches and unpacks one source package: the wanted version, or when the archive no
# longer has it, the newest one it has of the same upstream release.
fetch_source() {
    local pkg="$1" want="$2" v
    local upstream="${want#*:}"
    upstream="${upstream%-*}"
    local tries=("$want")
    while read -r v; do
        [[ "$v" != "$want" ]] && [[ "${v#*:}" == "$upstream"-* ]] && tries+=("$v")
    done < <(apt-cache showsrc "$pkg" | awk '/^Version:/{print $2}' | sort -u | sort -rV)
    for v in "${tries[@]}"; do
        if apt-get source -qq "$pkg=$v" >"fetch-$pkg.log" 2>&1; then
            echo "$pkg $v" >>versions.txt
            return 0
        fi
    done
    cat "fetch-$pkg.log" >&2
    die "no source of $pkg $want could be fetched (apt-get's message above)"
}

# Downloads the source package that carries ENet (not unpacked: it is another program) and
# takes out of its upstream tarball the ENet folder alone, as enet-VERSION/. apt-get checks
# the downloaded files against the archive's signed index.
fetch_enet() {
    local want v dir version
    want="$(wanted_version "$enet_carrier")"
    rm -rf carrier && mkdir carrier
    for v in "$want" $(apt-cache showsrc "$enet_carrier" | awk '/^Version:/{print $2}' | sort -u | sort -rV); do
        if (cd carrier && apt-get source --download-only -qq "$enet_carrier=$v") >"fetch-enet.log" 2>&1; then
            local orig=(carrier/"${enet_carrier}"_*.orig.tar.*)
            [[ -f "${orig[0]}" ]] || die "the source package $enet_carrier $v has no upstream tarball"
            tar -xf "${orig[0]}" -C carrier --wildcards "*/$enet_folder/*" ||
                die "no $enet_folder in $enet_carrier $v's upstream tarball"
            dir="$(find carrier -type d -path "*/$enet_folder" | head -n1)"
            [[ -f "$dir/include/enet/enet.h" ]] || die "no ENet in $enet_carrier $v's upstream tarball"
            version="$(awk '/define ENET_VERSION_(MAJOR|MINOR|PATCH)/{printf "%s%s", sep, $3; sep="."}' \
                       "$dir/include/enet/enet.h")"
            mv "$dir" "enet-$version"
            rm -rf carrier
            echo "enet $version (the $enet_folder folder of $enet_carrier $v)" >>versions.txt
            return 0
        fi
    done
    cat "fetch-enet.log" >&2
    die "no source of $enet_carrier (which carries ENet) could be fetched (apt-get's message above)"
}

build_libraries() {
    ensure_deb_src
    step "fetching the source packages" "check that apt-get source works here"
    rm -rf "$cache"
    mkdir -p "$cache"
    local work="$cache/work" pair version
    mkdir -p "$work"
    cd "$work"
    for pair in "${libs[@]}"; do
        version="$(wanted_version "${pair##*:}")"
        fetch_source "${pair%%:*}" "$version"
    done
    fetch_enet
    cd "$root"
    step "building the Windows libraries" "the log named above says why"
    echo "-- building the Windows libraries in $cache ($(wc -l <"$work/versions.txt") source packages)"
    bash scripts/windows-libs.sh "$work" "$prefix" "$root/cmake/mingw-w64-x86_64.cmake" "$jobs"
    cp "$work/versions.txt" "$cache/versions.txt"
    rm -rf "$work"
    touch "$cache/complete"
}

libs_started=$SECONDS
step "taking the lock of the libraries' cache" "check that $(dirname "$cache") may be written"
# One build of the libraries at a time: a second run waits for the first one's result.
mkdir -p "$(dirname "$cache")"
exec 9>"$cache.lock"
flock 9
if [[ -f "$cache/complete" ]]; then
    echo "== Windows libraries: cached in $cache"
else
    echo "== Windows libraries: building"
    build_libraries
    echo "== Windows libraries: $((SECONDS - libs_started)) s"
fi
exec 9>&-
[[ "${1:-}" == "--libraries" ]] && exit 0

# --- The game -----------------------------------------------------------------------------
echo "== kelove.exe"
step "building kelove.exe"
build=build-windows
mkdir -p "$build/host"
# The art is turned into C++ by a tool that runs here, so it is built for this machine.
if [[ ! -x "$build/host/kelove_embed" || cmake/embed.cpp -nt "$build/host/kelove_embed" ]]; then
    c++ -std=c++20 -O2 -o "$build/host/kelove_embed" cmake/embed.cpp
fi
# -O2 as on Linux, stripped below: the exe is built at the level every test runs at (the
# blits are -O3 on both, see CMakeLists.txt). A Release (-O3) exe once took a page fault
# inside ntdll under Wine at the start of a match; it has not come back since the
# libraries were rebuilt, neither with the code of that day nor with today's, so -O3 would
# do, but it would be tested here only.
# CMake keeps what pkg-config found in its cache: a build folder made against libraries of
# another key would go on linking those (new libraries of a Debian update would silently
# not be in the zip), so such a folder is configured afresh.
found_elsewhere() {  # a library pkg-config found that is not in this key's prefix
    grep -E '^pkgcfg_lib_[^=]*=' "$build/CMakeCache.txt" | grep -vqF "=$prefix/"
}
if [[ -f "$build/CMakeCache.txt" ]] && found_elsewhere; then
    echo "-- the libraries changed ($prefix): configuring $build afresh"
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DKELOVE_MINGW_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKELOVE_HOST_EMBED="$root/$build/host/kelove_embed" \
      -DKELOVE_TESTS=OFF -DKELOVE_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target kelove

# --- The zip --------------------------------------------------------------------------------
echo "== dist/kelove-windows-x64.zip"
step "packing the zip"
stage="$build/stage/kelove"
rm -rf "$build/stage"
mkdir -p "$stage/licence"
"$triple-strip" -o "$stage/kelove.exe" "$build/kelove.exe"
for dir in data gfx SFX; do
    cp -r "$dir" "$stage/$dir"
    # The program's own files only: a game.ini from a run on this machine stays here.
    find "$stage/$dir" \( -name .gitkeep -o -name game.ini \) -delete
done
# With a byte-order mark and CRLF line ends, so that every Notepad shows the Czech letters.
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' packaging/windows/README.txt; } >"$stage/README.txt"
cp assets/fonts/LICENSE-*.txt "$stage/licence/"
cp "$prefix"/licences/* "$stage/licence/"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licence/mingw-w64-runtime-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licence/gcc-runtime-copyright.txt"
cp "$cache/versions.txt" "$stage/licence/source-packages.txt"
mkdir -p dist
rm -f dist/kelove-windows-x64.zip
(cd "$build/stage" && TZ=UTC zip -q -X -r -9 "$root/dist/kelove-windows-x64.zip" kelove)
echo "== done in $((SECONDS - started)) s: dist/kelove-windows-x64.zip, $(stat -c %s dist/kelove-windows-x64.zip) bytes"
