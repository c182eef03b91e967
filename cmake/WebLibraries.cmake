# SPDX-License-Identifier: MIT
# The browser build's libraries, made by scripts/web-libs into TILTWICK_WEB_PREFIX. They are
# named here as the same imported targets the desktop finds, so the rest of the build does
# not care which one it is. Linked by path: emscripten reads "-lSDL2_mixer" and friends as
# its own ports, which would try to download.
if(NOT TILTWICK_WEB_PREFIX OR NOT EXISTS "${TILTWICK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TILTWICK_WEB_PREFIX must name the prefix scripts/web-libs built")
endif()

function(tiltwick_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${TILTWICK_WEB_PREFIX}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

set(_web_include "${TILTWICK_WEB_PREFIX}/include")
tiltwick_web_library(tiltwick_web_zlib libz.a "${_web_include}")
tiltwick_web_library(tiltwick_web_freetype libfreetype.a "${_web_include}/freetype2")
set_property(TARGET tiltwick_web_freetype PROPERTY INTERFACE_LINK_LIBRARIES tiltwick_web_zlib)
tiltwick_web_library(SDL2::SDL2 libSDL2.a "${_web_include}/SDL2")
tiltwick_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a "${_web_include}/SDL2")
set_property(TARGET SDL2_ttf::SDL2_ttf PROPERTY INTERFACE_LINK_LIBRARIES
  SDL2::SDL2 tiltwick_web_freetype)
tiltwick_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${_web_include}/SDL2")
set_property(TARGET SDL2_mixer::SDL2_mixer PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
tiltwick_web_library(box2d::box2d libbox2d.a "${_web_include}")
tiltwick_web_library(PkgConfig::SPNG libspng.a "${_web_include}")
set_property(TARGET PkgConfig::SPNG PROPERTY INTERFACE_LINK_LIBRARIES tiltwick_web_zlib)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web_include}")
# No fontconfig in a browser: the font ships with the page (see web/).
add_library(Fontconfig::Fontconfig INTERFACE IMPORTED GLOBAL)

# Emscripten 3.1.6's libc++ has coroutines only as <experimental/coroutine>
# (platform/Coroutine.h), which its clang 14 calls deprecated at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
