#!/usr/bin/env bash
# Builds FreeType, SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and ENet for 64-bit Windows as
# static libraries, from Debian source trees that scripts/build-windows.sh has unpacked, and
# installs them with their licences into a prefix. Only what the game uses is built:
# pictures through stb_image (PNG, JPEG) and SDL itself (BMP), sound as WAV, MP3 (dr_mp3),
# OGG (stb_vorbis) and FLAC (dr_flac), all compiled into SDL2_image and SDL2_mixer, so no
# zlib, libpng, libjpeg, mpg123 or libvorbis is needed. Game controllers through SDL's
# joystick, HID and haptic code (XInput, DirectInput, raw input), as on Linux.
#
# Usage: windows-libs.sh SOURCES PREFIX TOOLCHAIN JOBS
# The build's logs are left in SOURCES/logs/.
set -euo pipefail
source "$(dirname "$0")/lib/steps.sh"

step "reading the arguments" "usage: windows-libs.sh SOURCES PREFIX TOOLCHAIN JOBS"
src="$1"
prefix="$2"
toolchain="$3"
jobs="$4"
logs="$src/logs"
mkdir -p "$logs" "$prefix/licences"

tree() {  # the one unpacked tree of a source package
    local dirs=("$src"/"$1"-[0-9]*/)
    [[ -d "${dirs[0]}" ]] || die "no unpacked source of $1 in $src"
    echo "${dirs[0]%/}"
}

# cmake_build NAME SOURCE_TREE [CMAKE OPTIONS...]: configure, build and install one library.
cmake_build() {
    local name="$1" dir="$2" started=$SECONDS
    shift 2
    step "building $name" "the whole log is $logs/$name.log"
    echo "-- $name"
    if ! { cmake -S "$dir" -B "$src/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
               -DKELOVE_MINGW_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
               -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "$@" &&
           cmake --build "$src/build-$name" -j"$jobs" &&
           cmake --install "$src/build-$name"; } >"$logs/$name.log" 2>&1; then
        tail -n 40 "$logs/$name.log" >&2
        exit 1
    fi
    echo "   $name: $((SECONDS - started)) s"
}

# SDL2_image, SDL2_mixer and SDL2_ttf write a .pc file only for shared builds; the game
# finds all of SDL through pkg-config, so the static builds get theirs here.
write_pc() {  # write_pc NAME TREE REQUIRES.PRIVATE
    local name="$1" version
    version="$(basename "$2")"
    version="${version##*-}"
    version="${version%%+*}"
    cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name for Simple DirectMedia Layer, built for Windows as a static library
Version: $version
Requires: sdl2
Requires.private: $3
Libs: -L\${libdir} -l$name
Cflags: -I\${includedir}/SDL2
EOF
}

licence() {  # licence NAME TREE FILE...: the upstream licence files and Debian's record
    local name="$1" dir="$2"
    shift 2
    local f
    for f in "$@"; do cp "$dir/$f" "$prefix/licences/$name-$(basename "$f")"; done
    cp "$dir/debian/copyright" "$prefix/licences/$name-debian-copyright.txt"
}

step "finding the unpacked sources" "scripts/build-windows.sh unpacks them; run that"
freetype="$(tree freetype)"
sdl="$(tree libsdl2)"
image="$(tree libsdl2-image)"
mixer="$(tree libsdl2-mixer)"
ttf="$(tree libsdl2-ttf)"
enet="$(tree enet)"

cmake_build freetype "$freetype" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
licence freetype "$freetype" LICENSE.TXT docs/FTL.TXT

cmake_build sdl2 "$sdl" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_CCACHE=OFF \
    -DSDL_JOYSTICK=ON -DSDL_HAPTIC=ON -DSDL_HIDAPI=ON -DSDL_SENSOR=OFF \
    -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF
licence SDL2 "$sdl" LICENSE.txt

cmake_build sdl2_image "$image" \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
licence SDL2_image "$image" LICENSE.txt
write_pc SDL2_image "$image" ""

cmake_build sdl2_mixer "$mixer" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_DRFLAC=ON -DSDL2MIXER_FLAC_LIBFLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
licence SDL2_mixer "$mixer" LICENSE.txt
write_pc SDL2_mixer "$mixer" ""

cmake_build sdl2_ttf "$ttf" \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
licence SDL2_ttf "$ttf" LICENSE.txt
write_pc SDL2_ttf "$ttf" freetype2

# ENet is a folder of C files with no build of its own here; a small CMake project builds
# it (the Windows half, win32.c, needs Winsock and the multimedia timer).
cat >"$enet/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(enet C)
file(GLOB sources ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
add_library(enet STATIC ${sources})
target_include_directories(enet PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/include)
install(TARGETS enet ARCHIVE DESTINATION lib)
install(DIRECTORY include/enet DESTINATION include)
EOF
cmake_build enet "$enet"
# The folder has no licence file of its own; Debian's record of the package gives ENet's
# as MIT, copyright 2002-2016 Lee Salzman (ENet's own LICENSE file is this text).
cat >"$prefix/licences/ENet-LICENSE.txt" <<'EOF'
Copyright (c) 2002-2016 Lee Salzman

Permission is hereby granted, free of charge, to any person obtaining a copy of this
software and associated documentation files (the "Software"), to deal in the Software
without restriction, including without limitation the rights to use, copy, modify, merge,
publish, distribute, sublicense, and/or sell copies of the Software, and to permit persons
to whom the Software is furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all copies or
substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED,
INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR
PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE
FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR
OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER
DEALINGS IN THE SOFTWARE.
EOF
cat >"$prefix/lib/pkgconfig/libenet.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: libenet
Description: ENet, reliable UDP networking, built for Windows as a static library
Version: ${enet##*-}
Libs: -L\${libdir} -lenet -lws2_32 -lwinmm
Cflags: -I\${includedir}
EOF

# The .pc files name the prefix relative to themselves, so the cache folder can be moved.
sed -i 's|^prefix=.*|prefix=${pcfiledir}/../..|' "$prefix"/lib/pkgconfig/*.pc
