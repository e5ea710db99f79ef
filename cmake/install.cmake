# What `cmake --install` puts where, and the Debian package CPack makes of it. The
# program finds its levels, pictures and sounds from its own folder, so a prefix moved
# as a whole still works.
include(GNUInstallDirs)

set(KELOVE_APP_ID cz.kelove.kelove)
# Debian's package puts the game in games/ and its data in share/games/kelove, as its
# policy asks for games (scripts/build-deb.sh).
set(KELOVE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kelove CACHE STRING
    "Where the levels, pictures and sounds go, relative to the prefix")
set(KELOVE_SHARE ${KELOVE_DATA_DIR})
if(IS_ABSOLUTE ${KELOVE_DATA_DIR})
  set(KELOVE_SHARE_FULL ${KELOVE_DATA_DIR})
else()
  set(KELOVE_SHARE_FULL ${CMAKE_INSTALL_PREFIX}/${KELOVE_DATA_DIR})
endif()
set(KELOVE_MAINTAINER "The Kelové developers <kelove@example.org>" CACHE STRING
    "Maintainer named in the Debian package")
set(KELOVE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging/linux)
set(KELOVE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

file(RELATIVE_PATH KELOVE_DATA_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${KELOVE_SHARE_FULL})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/game_folders.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS KELOVE_DATA_FROM_PROGRAM="${KELOVE_DATA_FROM_PROGRAM}")

# --- The game and what it reads -----------------------------------------------------------
install(TARGETS kelove RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# game.ini belongs to a player, never to the installed tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/gfx ${CMAKE_SOURCE_DIR}/SFX
        DESTINATION ${KELOVE_SHARE}
        PATTERN game.ini EXCLUDE
        PATTERN .gitkeep EXCLUDE)

# --- Desktop menu, icons, AppStream, manual page, licences ---------------------------------
# The Windows build is a zip that keeps everything beside the program instead.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
install(FILES ${KELOVE_PACKAGING}/${KELOVE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES ${KELOVE_PACKAGING}/icons/kelove-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kelove.png)
endforeach()

configure_file(${KELOVE_PACKAGING}/${KELOVE_APP_ID}.metainfo.xml
               ${KELOVE_PACKAGING_OUT}/${KELOVE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${KELOVE_PACKAGING_OUT}/${KELOVE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and changelogs are kept compressed, as Debian's policy asks; -n leaves the
# time out of the gzip header so that two builds give the same bytes.
configure_file(${KELOVE_PACKAGING}/kelove.6 ${KELOVE_PACKAGING_OUT}/kelove.6 @ONLY)
configure_file(${KELOVE_PACKAGING}/changelog ${KELOVE_PACKAGING_OUT}/changelog COPYONLY)
find_program(KELOVE_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${KELOVE_PACKAGING_OUT}/kelove.6.gz ${KELOVE_PACKAGING_OUT}/changelog.gz
  COMMAND ${KELOVE_GZIP} -n -9 -k -f kelove.6 changelog
  WORKING_DIRECTORY ${KELOVE_PACKAGING_OUT}
  DEPENDS ${KELOVE_PACKAGING_OUT}/kelove.6 ${KELOVE_PACKAGING_OUT}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(kelove_docs ALL
  DEPENDS ${KELOVE_PACKAGING_OUT}/kelove.6.gz ${KELOVE_PACKAGING_OUT}/changelog.gz)
install(FILES ${KELOVE_PACKAGING_OUT}/kelove.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${KELOVE_PACKAGING_OUT}/changelog.gz ${KELOVE_PACKAGING}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- The Debian package: `cpack -G DEB` in the build folder -------------------------------
set(CPACK_PACKAGE_NAME kelove)
set(CPACK_PACKAGE_VENDOR "The Kelové developers")
set(CPACK_PACKAGE_CONTACT "${KELOVE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player arcade game on one keyboard")
set(CPACK_PACKAGE_DESCRIPTION
"A blue and a yellow soldier, steered by two players who share one keyboard,
fight over a level seen from above in sniper, classic or capture-the-flag
mode until the time limit runs out. The game's screens are in Czech.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/dist)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELOVE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# zenity shows the music file dialog; the game says so and goes on without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS zenity)
include(CPack)
