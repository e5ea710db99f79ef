#!/usr/bin/env bash
# Builds the Debian package dist/kelove_VERSION_ARCH.deb: a Release build for /usr with
# Debian's own compiler and linker flags (hardening included), the program in /usr/games
# and its data in /usr/share/games/kelove as Debian's policy for games asks, packed by
# CPack, its dependencies found by dpkg-shlibdeps, then checked by lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/steps.sh
step "installing what is missing (scripts/setup.sh)"
bash scripts/setup.sh
step "building the Release build" "the compiler's messages above say why"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_INSTALL_BINDIR=games -DKELOVE_DATA_DIR=share/games/kelove \
      -DKELOVE_TESTS=OFF -DKELOVE_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build-deb -j"$(nproc)"
step "packing the .deb with CPack" "build-deb/_CPack_Packages/ holds CPack's logs"
rm -f build-deb/dist/kelove_*.deb
(cd build-deb && cpack -G DEB >/dev/null)

mkdir -p dist
deb="$(ls build-deb/dist/kelove_*.deb)"
cp "$deb" dist/
deb="dist/$(basename "$deb")"
echo "== $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --field "$deb" Package Version Section Depends Recommends
echo "== lintian"
step "lintian"
lintian --info "$deb" || true
