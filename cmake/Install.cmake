# SPDX-License-Identifier: MIT
# What `cmake --install` puts where (GNUInstallDirs). The installed game finds its packs
# from its own directory, so any --prefix works and the installed tree may be moved. The
# Debian package (debian/, made by scripts/package) is this install with the programs in
# games/ (-DCMAKE_INSTALL_BINDIR=games).

# The game's identity for desktops and software centres, set once here. The project has no
# web pages of its own: a publisher sets them, and what is left empty is left out.
set(TILTWICK_APP_ID "io.github.tiltwick.tiltwick" CACHE STRING
    "The reverse-DNS id of the desktop entry and the AppStream metadata")
set(TILTWICK_HOMEPAGE_URL "" CACHE STRING "The game's homepage (empty: none named)")
set(TILTWICK_SCREENSHOT_URL "" CACHE STRING
    "Where the README's screenshots (docs/screens) are published, for software centres (empty: none named)")
# Build folders configured before then still hold the old defaults: replaced.
if(TILTWICK_APP_ID STREQUAL "org.example.tiltwick" OR TILTWICK_APP_ID STREQUAL
                                                        "io.github.tiltwick.Tiltwick")
  set_property(CACHE TILTWICK_APP_ID PROPERTY VALUE "io.github.tiltwick.tiltwick")
endif()
if(TILTWICK_SCREENSHOT_URL MATCHES "^https://tiltwick\\.example\\.org/")
  set_property(CACHE TILTWICK_SCREENSHOT_URL PROPERTY VALUE "")
endif()

install(TARGETS tiltwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tiltwick-level)
  install(TARGETS tiltwick-level RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY assets/levels DESTINATION ${CMAKE_INSTALL_DATADIR}/tiltwick)
install(DIRECTORY data/locale DESTINATION ${CMAKE_INSTALL_DATADIR}/tiltwick
        FILES_MATCHING PATTERN "*.po")
install(FILES README.md CHANGELOG.md LICENSE THIRD-PARTY-NOTICES.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# The launcher: desktop entry, AppStream metadata, and icons drawn by the game's own
# picture code at build time.
configure_file(data/tiltwick.desktop ${PROJECT_BINARY_DIR}/data/${TILTWICK_APP_ID}.desktop COPYONLY)
include(cmake/Changelog.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
tiltwick_changelog_releases(TILTWICK_RELEASES ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(TILTWICK_MAN_DATE "${TILTWICK_RELEASES_DATE}")
if(NOT TILTWICK_RELEASES_NEWEST STREQUAL PROJECT_VERSION)
  message(WARNING "CHANGELOG.md's newest release is ${TILTWICK_RELEASES_NEWEST}, the project's "
          "version ${PROJECT_VERSION}: write its section before releasing")
endif()
set(TILTWICK_METAINFO_URLS "")
if(TILTWICK_HOMEPAGE_URL)
  set(TILTWICK_METAINFO_URLS "\n  <url type=\"homepage\">${TILTWICK_HOMEPAGE_URL}</url>")
endif()
set(TILTWICK_METAINFO_SCREENSHOTS "")
if(TILTWICK_SCREENSHOT_URL)
  set(shots "front|The front screen" "levels|Choosing a level"
      "play-classic|A classic level in play" "play-keys|A keys level: take the key to open the exit")
  set(xml "\n  <screenshots>")
  foreach(shot IN LISTS shots)
    string(REPLACE "|" ";" shot "${shot}")
    list(GET shot 0 file)
    list(GET shot 1 caption)
    set(kind "")
    if(file STREQUAL "front")
      set(kind " type=\"default\"")
    endif()
    string(APPEND xml "\n    <screenshot${kind}>\n      <caption>${caption}</caption>\n"
           "      <image type=\"source\" width=\"540\" height=\"960\">"
           "${TILTWICK_SCREENSHOT_URL}/${file}.png</image>\n    </screenshot>")
  endforeach()
  set(TILTWICK_METAINFO_SCREENSHOTS "${xml}\n  </screenshots>")
endif()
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

# The manual pages, written by hand (tests/install/man_pages.sh holds them to what the
# programs' --help says), dated by the newest release so that a build repeats exactly.
foreach(program tiltwick tiltwick-level)
  configure_file(data/${program}.6.in ${PROJECT_BINARY_DIR}/man/${program}.6 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${program}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
