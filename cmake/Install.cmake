# What `cmake --install` puts where (GNUInstallDirs), and the Debian package made from it
# (scripts/package). The installed game finds its packs from its own directory, so any
# --prefix works and the installed tree may be moved.

set(TILTWICK_APP_ID "org.example.tiltwick" CACHE STRING
    "The reverse-DNS id of the desktop entry and the AppStream metadata")
set(TILTWICK_SCREENSHOT_URL "https://tiltwick.example.org/tiltwick/screens" CACHE STRING
    "Where the README's screenshots (docs/screens) are published, for software centres")

install(TARGETS tiltwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tiltwick-level)
  install(TARGETS tiltwick-level RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY assets/levels DESTINATION ${CMAKE_INSTALL_DATADIR}/tiltwick)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# The launcher: desktop entry, AppStream metadata, and icons drawn by the game's own
# picture code at build time.
configure_file(data/tiltwick.desktop ${PROJECT_BINARY_DIR}/data/${TILTWICK_APP_ID}.desktop COPYONLY)
configure_file(data/tiltwick.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/data/${TILTWICK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${TILTWICK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/data/${TILTWICK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

add_executable(tiltwick-icon tools/icon/main.cpp)
target_link_libraries(tiltwick-icon PRIVATE tiltwick_game tiltwick_warnings)
set(TILTWICK_ICON_STAMP ${PROJECT_BINARY_DIR}/icons/hicolor/512x512/apps/tiltwick.png)
add_custom_command(
  OUTPUT ${TILTWICK_ICON_STAMP}
  COMMAND tiltwick-icon ${PROJECT_BINARY_DIR}/icons tiltwick
  DEPENDS tiltwick-icon
  COMMENT "Drawing the launcher icons")
add_custom_target(tiltwick_icons ALL DEPENDS ${TILTWICK_ICON_STAMP})
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages from the programs' own --help, so they never drift from what the programs
# say. Skipped, with a note, where help2man is missing.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_pages)
  foreach(program tiltwick tiltwick-level)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${PROJECT_BINARY_DIR}/man/${program}.6)
    set(subcommands "")
    if(program STREQUAL "tiltwick-level")
      set(subcommands "inspect,validate,render,play")
    endif()
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DPROGRAM=$<TARGET_FILE:${program}>
              -DNAME=${program} -DVERSION=${PROJECT_VERSION}
              -DINCLUDE=${PROJECT_SOURCE_DIR}/data/${program}.h2m -DOUT=${page}
              -DSUBCOMMANDS=${subcommands}
              -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      DEPENDS ${program} ${PROJECT_SOURCE_DIR}/data/${program}.h2m
              ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      COMMENT "Writing the manual page ${program}.6")
    list(APPEND man_pages ${page})
  endforeach()
  add_custom_target(tiltwick_man ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: the manual pages are not made")
endif()

# The Debian package: `scripts/package`, or `cpack -G DEB` in a release build.
set(CPACK_PACKAGE_NAME tiltwick)
set(CPACK_PACKAGE_VENDOR "The Tiltwick developers")
set(CPACK_PACKAGE_CONTACT "Tiltwick developers <games@tiltwick.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tilt-maze game: roll the ball to the exit in time")
set(CPACK_PACKAGE_DESCRIPTION
    "Tilt the device, or use the arrow keys or a gamepad, to roll the ball through the maze
and into the exit before the countdown runs out. Two modes of 60 levels each, with time
boosts, teleports and, in the second mode, a key that opens the hidden exit. Includes
tiltwick-level, which checks and previews levels you make.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TILTWICK_APP_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the programs link (dpkg-shlibdeps); the font is found at run
# time through fontconfig, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-freefont-ttf")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "")
set(CPACK_GENERATOR DEB)
include(CPack)
