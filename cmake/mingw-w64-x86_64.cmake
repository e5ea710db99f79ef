# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers (the posix threads
# variant: std::thread and std::mutex need it).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DKELOVE_MINGW_PREFIX=/where/the/windows/libraries/are
#
# KELOVE_MINGW_PREFIX holds SDL2 and its libraries built for Windows (scripts/build-windows.sh
# builds them); pkg-config and find_package look there and nowhere on the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KELOVE_MINGW_TRIPLE x86_64-w64-mingw32)

find_program(CMAKE_C_COMPILER NAMES ${KELOVE_MINGW_TRIPLE}-gcc-posix ${KELOVE_MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${KELOVE_MINGW_TRIPLE}-g++-posix ${KELOVE_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${KELOVE_MINGW_TRIPLE}-windres REQUIRED)

if(NOT KELOVE_MINGW_PREFIX AND DEFINED ENV{KELOVE_MINGW_PREFIX})
  set(KELOVE_MINGW_PREFIX "$ENV{KELOVE_MINGW_PREFIX}")
endif()
set(KELOVE_MINGW_PREFIX "${KELOVE_MINGW_PREFIX}" CACHE PATH "Where the Windows builds of SDL2 and its libraries are installed")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELOVE_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${KELOVE_MINGW_TRIPLE})
if(KELOVE_MINGW_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${KELOVE_MINGW_PREFIX}")
  list(APPEND CMAKE_PREFIX_PATH "${KELOVE_MINGW_PREFIX}")
  # Only the Windows libraries' .pc files, never the build machine's.
  set(ENV{PKG_CONFIG_LIBDIR} "${KELOVE_MINGW_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
