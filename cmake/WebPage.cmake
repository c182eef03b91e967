# SPDX-License-Identifier: MIT
# The browser build's page: tiltwick.js, tiltwick.wasm and tiltwick.data (the level packs and
# the cut-down font, the translations), and the static folder scripts/web assembles from them and web/.
set(TILTWICK_WEB_FONT_DIR "" CACHE PATH "The cut-down fonts scripts/web-font made")
if(NOT EXISTS "${TILTWICK_WEB_FONT_DIR}/DejaVuSans.ttf")
  message(FATAL_ERROR "TILTWICK_WEB_FONT_DIR must hold the fonts scripts/web-font made")
endif()

# Emscripten's SDL audio resumes its audio context on the first tap and calls back through
# dynCall; both are library functions that must be asked for by name. A response file,
# because Ninja would mangle the "$" in them on a command line.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/web-library-funcs.rsp"
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")

# The page's Content-Security-Policy (a meta tag in web/index.html, since any static host
# must do) lets scripts come only from the site and allows no eval but the compiling of the
# wasm ('wasm-unsafe-eval'); the generated JavaScript is made without eval or new Function
# (DYNAMIC_EXECUTION=0) to match, and the page is not built without its policy.
file(READ "${CMAKE_SOURCE_DIR}/web/index.html" tiltwick_web_page)
string(FIND "${tiltwick_web_page}" "http-equiv=\"Content-Security-Policy\"" tiltwick_web_csp)
if(tiltwick_web_csp EQUAL -1)
  message(FATAL_ERROR "web/index.html has no Content-Security-Policy meta tag")
endif()

target_link_options(tiltwick PRIVATE
  -sDYNAMIC_EXECUTION=0
  "@${CMAKE_CURRENT_BINARY_DIR}/web-library-funcs.rsp"
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -lidbfs.js
  "--pre-js=${CMAKE_SOURCE_DIR}/web/storage.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets/levels@/levels"
  "--preload-file=${CMAKE_SOURCE_DIR}/data/locale@/locale"
  "--preload-file=${TILTWICK_WEB_FONT_DIR}/DejaVuSans.ttf@/font/DejaVuSans.ttf"
  "--preload-file=${TILTWICK_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/font/DejaVuSans-Bold.ttf")
set_property(TARGET tiltwick APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/storage.js" "${TILTWICK_WEB_FONT_DIR}/DejaVuSans.ttf")
