# SPDX-License-Identifier: MIT
# The installation as a player gets it: installed into a temporary prefix and moved, then
# played; and the launcher files as a desktop validates them.
add_test(NAME install.moved_tree_plays
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/installed_game.sh ${PROJECT_BINARY_DIR}
                 ${PROJECT_VERSION})
set_tests_properties(install.moved_tree_plays PROPERTIES TIMEOUT 300
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
add_test(NAME install.launcher_files_validate
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/validate_launcher.sh ${PROJECT_BINARY_DIR}
                 ${TILTWICK_APP_ID} ${PROJECT_VERSION})
set_tests_properties(install.launcher_files_validate PROPERTIES TIMEOUT 60)
add_test(NAME install.notices_cover_what_ships
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/notices.sh ${PROJECT_SOURCE_DIR})
add_test(NAME install.man_pages_match_the_programs
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/man_pages.sh ${PROJECT_BINARY_DIR})
